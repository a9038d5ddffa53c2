#include "diagnostics/command_handlers.h"

#include "diagnostics/registered_records.h"
#include "diagnostics/event_codec.h"

#include "diagnostics/channel.h"
#include "diagnostics/collection.h"
#include "diagnostics/core_events.h"
#include "diagnostics/manifest_codec.h"
#include "diagnostics/event_codec.h"
#include "diagnostics/log_batch.h"
#include "diagnostics/filter.h"
#include "diagnostics/filter_compose.h"
#include "diagnostics/format.h"
#include "diagnostics/log_query.h"
#include "diagnostics/log_event.h"
#include "diagnostics/query_v2.h"
#include "diagnostics/log_level.h"
#include "diagnostics/redaction.h"
#include "diagnostics/retention.h"
#include "diagnostics/wire.h"
#include "runtime/serve_request.h"

namespace ombly::diagnostics {

namespace {

struct RedactTextRequest {
    std::string text;
};

json::Value encode_diagnostics_redact_response(std::string redacted) {
    json::Object answer;
    answer.append_new("redacted", json::Value(std::move(redacted)));
    return json::Value(std::move(answer));
}

struct ResolveLogChannelWire {
    std::string channel;
    std::uint32_t rotation_index = 0;
    std::vector<std::string> existing_channels;
};

}  // namespace
}  // namespace ombly::diagnostics

template <>
struct ombly::codec::Record<ombly::diagnostics::RedactTextRequest> {
    using T = ombly::diagnostics::RedactTextRequest;
    static constexpr std::string_view name = "RedactTextRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("text", &T::text)};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::ResolveLogChannelWire> {
    using T = ombly::diagnostics::ResolveLogChannelWire;
    static constexpr std::string_view name = "ResolveLogChannelRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("channel", &T::channel),
        defaulted("rotationIndex", &T::rotation_index),
        defaulted("existingChannels", &T::existing_channels),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::EncodeLogBatchRequest> {
    using T = ombly::diagnostics::EncodeLogBatchRequest;
    static constexpr std::string_view name = "EncodeLogBatchRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        defaulted("previousEvent", &T::previous_event), defaulted("deduplicate", &T::deduplicate),
        defaulted("validateCatalog", &T::validate_catalog), defaulted("headers", &T::headers),
        required("events", &T::events),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogEventRequest> {
    using T = ombly::diagnostics::LogEventRequest;
    static constexpr std::string_view name = "LogEventRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("scope", &T::scope),
        required("message", &T::message),
        defaulted("fields", &T::fields),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::query_v2::LogSourceV2> {
    using T = ombly::diagnostics::query_v2::LogSourceV2;
    static constexpr std::string_view name = "LogSourceV2";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path), required("text", &T::text),
        defaulted("startsMidLine", &T::starts_mid_line), defaulted("firstLineNumber", &T::first_line_number),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::query_v2::LogQueryV2Request> {
    using T = ombly::diagnostics::query_v2::LogQueryV2Request;
    static constexpr std::string_view name = "LogQueryV2Request";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        defaulted("sources", &T::sources),
        defaulted("channelPrefixes", &T::channel_prefixes),
        optional("minimumLevel", &T::minimum_level),
        optional("levels", &T::levels),
        optional("since", &T::since),
        optional("until", &T::until),
        optional("filterSince", &T::filter_since),
        optional("filterUntil", &T::filter_until),
        defaulted("afterSequences", &T::after_sequences),
        optional("search", &T::search),
        defaulted("fields", &T::fields),
        optional("op", &T::op),
        optional("limit", &T::limit),
        optional("expression", &T::expression),
        optional("histogramBuckets", &T::histogram_buckets),
    };
};

namespace ombly::diagnostics {

namespace {
struct ParseLogFilterRequest {
    std::string expression;
};
}  // namespace
}  // namespace ombly::diagnostics

template <>
struct ombly::codec::Record<ombly::diagnostics::ParseLogFilterRequest> {
    using T = ombly::diagnostics::ParseLogFilterRequest;
    static constexpr std::string_view name = "ParseLogFilterRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("expression", &T::expression)};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::filter::FilterTerm> {
    using T = ombly::diagnostics::filter::FilterTerm;
    static constexpr std::string_view name = "FilterTerm";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        optional("key", &T::key),
        required("value", &T::value),
        defaulted("negate", &T::negate),
    };
};

namespace ombly::diagnostics {
namespace {
struct ComposeLogFilterRequest {
    std::string expression;
    filter::FilterTerm term;
};
}  // namespace
}  // namespace ombly::diagnostics

template <>
struct ombly::codec::Record<ombly::diagnostics::ComposeLogFilterRequest> {
    using T = ombly::diagnostics::ComposeLogFilterRequest;
    static constexpr std::string_view name = "ComposeLogFilterRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("expression", &T::expression), required("term", &T::term)};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogSource> {
    using T = ombly::diagnostics::LogSource;
    static constexpr std::string_view name = "LogSource";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("category", &T::category), required("text", &T::text)};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogQueryRequest> {
    using T = ombly::diagnostics::LogQueryRequest;
    static constexpr std::string_view name = "LogQueryRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        defaulted("sources", &T::sources),    optional("category", &T::category),
        optional("minimumLevel", &T::minimum_level), optional("sessionId", &T::session_id),
        optional("search", &T::search),       optional("since", &T::since),
        optional("until", &T::until),         optional("limit", &T::limit),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogRecordsEnvironment> {
    using T = ombly::diagnostics::LogRecordsEnvironment;
    static constexpr std::string_view name = "LogRecordsEnvironment";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("appVersion", &T::app_version),
        required("osVersion", &T::os_version),
        required("architecture", &T::architecture),
        required("plugins", &T::plugins),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::FormatLogRecordsRequest> {
    using T = ombly::diagnostics::FormatLogRecordsRequest;
    static constexpr std::string_view name = "FormatLogRecordsRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("lines", &T::lines),
        required("format", &T::format),
        optional("environment", &T::environment),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::RetentionFile> {
    using T = ombly::diagnostics::RetentionFile;
    static constexpr std::string_view name = "RetentionFile";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        required("sizeBytes", &T::size_bytes),
        required("modifiedAt", &T::modified_at),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::RetentionSession> {
    using T = ombly::diagnostics::RetentionSession;
    static constexpr std::string_view name = "RetentionSession";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("name", &T::name), required("files", &T::files)};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::RetentionLimits> {
    using T = ombly::diagnostics::RetentionLimits;
    static constexpr std::string_view name = "RetentionLimits";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        defaulted("maxAgeMs", &T::max_age_ms),
        defaulted("totalBytes", &T::total_bytes),
        defaulted("perfBytes", &T::perf_bytes),
        defaulted("pluginFilesBytes", &T::plugin_files_bytes),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::PlanLogRetentionRequest> {
    using T = ombly::diagnostics::PlanLogRetentionRequest;
    static constexpr std::string_view name = "PlanLogRetentionRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        defaulted("sessions", &T::sessions),
        defaulted("legacyFiles", &T::legacy_files),
        required("currentSession", &T::current_session),
        required("now", &T::now),
        defaulted("limits", &T::limits),
        defaulted("startupCleanup", &T::startup_cleanup),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::CollectionFile> {
    using T = ombly::diagnostics::CollectionFile;
    static constexpr std::string_view name = "CollectionFile";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        required("sizeBytes", &T::size_bytes),
        required("modifiedAt", &T::modified_at),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::PlanLogCollectionRequest> {
    using T = ombly::diagnostics::PlanLogCollectionRequest;
    static constexpr std::string_view name = "PlanLogCollectionRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("files", &T::files),          required("currentSession", &T::current_session),
        required("session", &T::session),      optional("category", &T::category),
        optional("recentSessions", &T::recent_sessions), optional("since", &T::since),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::CollectionRead> {
    using T = ombly::diagnostics::CollectionRead;
    static constexpr std::string_view name = "CollectionRead";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        required("offset", &T::offset),
        required("maxBytes", &T::max_bytes),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogCollectionPlan> {
    using T = ombly::diagnostics::LogCollectionPlan;
    static constexpr std::string_view name = "LogCollectionPlan";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("reads", &T::reads),
        required("truncated", &T::truncated),
        required("estimatedBytes", &T::estimated_bytes),
        required("sessions", &T::sessions),
    };
};

namespace ombly::diagnostics {

CoreResult<json::Value> serve_plan_log_collection(CommandCall& call) {
    return serve_request<PlanLogCollectionRequest>(
        call, plan_log_collection, wrapped([](const LogCollectionPlan& plan) { return codec::encode(plan); }));
}

CoreResult<json::Value> serve_build_manifest(CommandCall& call) {
    return serve_request<BuildManifestRequest>(call, build_manifest, encode_diagnostics_manifest_response);
}

namespace {

json::Value encode_retention_plan(const RetentionPlan& plan) {
    static constexpr std::string_view kReasons[] = {"expired", "totalBudget", "perfBudget", "pluginFilesBudget"};
    json::Array deletions;
    for (const RetentionDeletion& deletion : plan.deletions) {
        json::Object object;
        object.append_new("relativePath", json::Value(deletion.relative_path));
        object.append_new("directory", json::Value(deletion.directory));
        object.append_new("reason", json::Value(kReasons[static_cast<std::size_t>(deletion.reason)]));
        deletions.push_back(json::Value(std::move(object)));
    }
    json::Array warnings;
    for (const PluginFilesBudgetWarning& warning : plan.warnings) {
        json::Object object;
        object.append_new("session", json::Value(warning.session));
        object.append_new("pluginId", json::Value(warning.plugin_id));
        object.append_new("relativePath", json::Value(warning.relative_path));
        object.append_new("sizeBytes", json::Value(warning.size_bytes));
        object.append_new("limitBytes", json::Value(warning.limit_bytes));
        warnings.push_back(json::Value(std::move(object)));
    }
    json::Object object;
    object.append_new("deletions", json::Value(std::move(deletions)));
    object.append_new("warnings", json::Value(std::move(warnings)));
    return json::Value(std::move(object));
}

}  // namespace

CoreResult<json::Value> serve_plan_log_retention(CommandCall& call) {
    return serve_request<PlanLogRetentionRequest>(call, plan_log_retention, wrapped(&encode_retention_plan));
}

CoreResult<json::Value> serve_compose_log_filter(CommandCall& call) {
    return serve_request<ComposeLogFilterRequest>(
        call,
        [](const ComposeLogFilterRequest& request) {
            return filter::compose_log_filter(request.expression, request.term);
        },
        wrapped([](const std::string& text) { return json::Value(text); }));
}

CoreResult<json::Value> serve_query_logs(CommandCall& call) {
    return serve_request<LogQueryRequest>(call, query_logs, encode_log_query);
}

CoreResult<json::Value> serve_format_log_records(CommandCall& call) {
    return serve_request<FormatLogRecordsRequest>(call, format_log_records, wrapped([](const std::string& text) {
        json::Object object;
        object.append_new("text", json::Value(text));
        return json::Value(std::move(object));
    }));
}

CoreResult<json::Value> serve_query_logs_v2(CommandCall& call) {
    return serve_request<query_v2::LogQueryV2Request>(
        call, [](const query_v2::LogQueryV2Request& request) { return query_v2::query_logs_v2(request); },
        wrapped(&query_v2::encode_response));
}

CoreResult<json::Value> serve_parse_log_filter(CommandCall& call) {
    return serve_request<ParseLogFilterRequest>(call, [](const ParseLogFilterRequest& request) {
        return filter::encode_filter_response(request.expression, filter::parse_filter(request.expression));
    });
}

CoreResult<json::Value> serve_encode_log_batch(CommandCall& call) {
    return serve_request<EncodeLogBatchRequest>(call, encode_log_batch, encode_log_batch_response);
}

CoreResult<json::Value> serve_prepare_log_event(CommandCall& call) {
    return serve_request<LogEventRequest>(call, log_event, encode_log_event);
}

CoreResult<json::Value> serve_redact_text(CommandCall& call) {
    return serve_request<RedactTextRequest>(
        call, [](const RedactTextRequest& request) { return redact_text(request.text); },
        encode_diagnostics_redact_response);
}

CoreResult<json::Value> serve_resolve_log_channel(CommandCall& call) {
    const auto resolve = [](ResolveLogChannelWire wire) {
        channel::ResolveLogChannelRequest request{std::move(wire.channel), wire.rotation_index,
                                                  {wire.existing_channels.begin(), wire.existing_channels.end()}};
        return channel::resolve_log_channel(request);
    };
    return serve_request<ResolveLogChannelWire>(
        call, resolve, wrapped([](const channel::ResolveLogChannelResponse& response) {
            json::Object object;
            object.append_new("category", json::Value(response.category));
            if (response.plugin_files_path) object.append_new("pluginFilesPath", json::Value(*response.plugin_files_path));
            object.append_new("relativePath", json::Value(response.relative_path));
            return json::Value(std::move(object));
        }));
}

CoreResult<json::Value> serve_drain_core_events(CommandCall& call) {
    return core_events::encode_core_log_events(call.context.core.core_events().drain());
}

}  // namespace ombly::diagnostics

std::span<const ombly::codec::RegisteredRecord> ombly::diagnostics::command_handler_records() {
    using codec::registered_record;
    static constexpr codec::RegisteredRecord records[] = {
        registered_record<diagnostics::RedactTextRequest>(),
        registered_record<diagnostics::ResolveLogChannelWire>(),
        registered_record<diagnostics::CollectionFile>(),
        registered_record<diagnostics::ComposeLogFilterRequest>(),
        registered_record<diagnostics::EncodeLogBatchRequest>(),
        registered_record<diagnostics::filter::FilterTerm>(),
        registered_record<diagnostics::FormatLogRecordsRequest>(),
        registered_record<diagnostics::LogEventRequest>(),
        registered_record<diagnostics::LogQueryRequest>(),
        registered_record<diagnostics::LogRecordsEnvironment>(),
        registered_record<diagnostics::LogSource>(),
        registered_record<diagnostics::ParseLogFilterRequest>(),
        registered_record<diagnostics::PlanLogCollectionRequest>(),
        registered_record<diagnostics::PlanLogRetentionRequest>(),
        registered_record<diagnostics::RetentionFile>(),
        registered_record<diagnostics::RetentionLimits>(),
        registered_record<diagnostics::RetentionSession>(),
        registered_record<diagnostics::query_v2::LogSourceV2>(),
        registered_record<diagnostics::query_v2::LogQueryV2Request>(),
        registered_record<diagnostics::BuildManifestRequest>(),
        registered_record<diagnostics::DiagnosticsEnvironmentInfo>(),
        registered_record<diagnostics::DiagnosticsFileEntry>(),
        registered_record<diagnostics::LogFileHeader>(),
    };
    return records;
}

#include "logging/log_commands.h"

#include <algorithm>

#include "context/application_config.h"
#include "logging/diagnostic_bundle.h"
#include "logging/frontend_traces.h"
#include "logging/log_directory_change.h"
#include "logging/log_entry_points.h"
#include "logging/log_query.h"
#include "logging/log_writer.h"
#include "platform/gui/opener.h"
#include "shell/command_arguments.h"
#include "shell/managed_field.h"

namespace ombly::desktop {

namespace {

using logging::LoggingHandle;

std::shared_ptr<LoggingHandle> handle_of(CommandCall& call) {
    return managed_field<LoggingHandle>(call, "manager");
}

void get_log_settings(CommandCall& call) {
    auto handle = handle_of(call);
    if (!handle) return;
    call.resolve(logging::encode_snapshot(logging::settings_snapshot(*handle->runtime)));
}

void set_diagnostic_logging(CommandCall& call, const DiagnosticLoggingArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    const bool enabled = args.enabled;
    const std::optional<std::string>& category = args.category;
    const bool module = category && std::find(std::begin(logging::kModuleDirectories),
                                              std::end(logging::kModuleDirectories),
                                              *category) != std::end(logging::kModuleDirectories);
    {
        std::unique_lock lock(handle->runtime->settings_mutex);
        logging::LogDirectorySettings& settings = handle->runtime->directory_settings;
        settings.diagnostic_enabled = enabled;
        settings.diagnostic_category = module ? category : std::nullopt;
        settings.diagnostic_until =
            enabled ? std::optional(std::chrono::steady_clock::now() + std::chrono::seconds(900)) : std::nullopt;
    }
    logging::write_record(*handle, logging::AppLogLevel::Info, "log.settings",
                          enabled ? "diagnostic logging enabled" : "diagnostic logging disabled");
    call.resolve(logging::encode_snapshot(logging::settings_snapshot(*handle->runtime)));
}

void open_log_directory(CommandCall& call) {
    auto handle = handle_of(call);
    if (!handle) return;
    if (handle->unavailable_reason)
        return call.reject_message("Application file logging is unavailable: " + *handle->unavailable_reason);
    auto opened = gui::open_path(logging::current_log_directory(*handle).string());
    if (!opened) return call.reject_message("Unable to open the log directory: " + opened.error());
    call.resolve_null();
}

void query_ombly_logs(CommandCall& call, const LogSelectionArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    auto selection = logging::decode_log_selection(args.selection.value);
    if (!selection) return call.reject_message(invalid_args_text("selection", call.definition.name, selection.error()));
    Result<logging::LogQueryResult, std::string> result = fail(std::string());
    if (!call.run_blocking([&] { result = logging::query_ombly_logs(*handle, *selection); })) return;
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_query_result(*result));
}

void read_ombly_log(CommandCall& call) {
    auto handle = handle_of(call);
    if (!handle) return;
    Result<logging::LogReadResult, std::string> result = fail(std::string());
    auto done = call.shell.app.run_blocking([&] { result = logging::read_ombly_log(*handle); });
    if (!done) return call.reject_message("Read log task failed: " + done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_read_result(*result));
}

void clear_ombly_logs(CommandCall& call) {
    auto handle = handle_of(call);
    if (!handle) return;
    Result<logging::LogCleanupResult, std::string> result = fail(std::string());
    auto done = call.shell.app.run_blocking([&] { result = logging::request_clear_logs(*handle); });
    if (!done) return call.reject_message("Clear log task failed: " + done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_cleanup(*result));
}

void set_log_directory(CommandCall& call, const LogDirectoryArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    const std::optional<std::string>& parent = args.parent_path;
    Result<logging::LogDirectoryChange, std::string> result = fail(std::string());
    auto done = call.shell.app.run_blocking([&] { result = logging::set_log_directory(*handle, parent); });
    if (!done) return call.reject_message("Log directory task failed: " + done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_directory_change(*result));
}

void resolve_previous_log_cleanup(CommandCall& call, const PreviousLogCleanupArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    const bool remove = args.remove;
    Result<logging::LogCleanupResult, std::string> result = fail(std::string());
    auto done = call.shell.app.run_blocking([&] { result = logging::resolve_previous_log_cleanup(*handle, remove); });
    if (!done) return call.reject_message("Previous log cleanup task failed: " + done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_cleanup(*result));
}

void frontend_trace(CommandCall& call, const FrontendTraceArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    logging::write_log_record(*handle, args.level, args.scope, args.message,
                              args.payload ? &*args.payload : nullptr);
    call.resolve_null();
}

void frontend_trace_batch(CommandCall& call, const TraceBatchArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    std::vector<logging::FrontendTraceEntry> entries;
    const json::Value* value = &args.entries.value;
    if (!value->is_array()) return call.reject_message(invalid_args_text("entries", call.definition.name, "invalid type, expected a sequence"));
    for (const json::Value& item : value->as_array()) {
        auto entry = logging::decode_trace_entry(item);
        if (!entry) return call.reject_message(invalid_args_text("entries", call.definition.name, entry.error()));
        entries.push_back(std::move(*entry));
    }
    for (const logging::FrontendTraceEntry& entry : entries)
        logging::write_log_record(*handle, entry.level, entry.scope, entry.message, &entry.payload);
    call.resolve_null();
}

void record_startup_milestone(CommandCall& call, const MilestoneArgs& args) {
    auto handle = handle_of(call);
    if (!handle) return;
    logging::write_record(*handle, logging::AppLogLevel::Info, "startup", args.milestone);
    call.resolve_null();
}

std::shared_ptr<logging::DiagnosticSnapshotStore> store_of(CommandCall& call) {
    return managed_field<logging::DiagnosticSnapshotStore>(call, "store");
}

void preview_diagnostic_bundle(CommandCall& call, const LogSelectionArgs& args) {
    auto handle = handle_of(call);
    auto store = handle ? store_of(call) : nullptr;
    if (!store) return;
    auto decoded = logging::decode_log_selection(args.selection.value);
    if (!decoded) return call.reject_message(invalid_args_text("selection", call.definition.name, decoded.error()));
    const std::optional<logging::LogSelection> selection = std::move(*decoded);
    std::string version;
    if (auto identity = build_package_identity()) version = identity->version.text();
    Result<logging::BundlePreview, std::string> result = fail(std::string());
    Core& core = call.shell.core_host->core;
    auto done = call.shell.app.run_blocking(
        [&] { result = logging::assemble_diagnostic_bundle(core, version, selection, *handle, *store); });
    if (!done) return call.reject_message(done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_preview(*result));
}

void export_diagnostic_bundle(CommandCall& call, const ExportBundleArgs& args) {
    auto store = store_of(call);
    if (!store) return;
    const std::string& destination = args.destination_path;
    auto snapshot = store->take(args.snapshot_id, std::chrono::steady_clock::now());
    if (!snapshot) return call.reject_message(snapshot.error());
    Result<logging::BundleExport, std::string> result = fail(std::string());
    auto done = call.shell.app.run_blocking(
        [&] { result = logging::export_bundle(std::move(snapshot->files), destination); });
    if (!done) return call.reject_message(done.error());
    if (!result) return call.reject_message(result.error());
    call.resolve(logging::encode_export(*result));
}

void discard_diagnostic_bundle(CommandCall& call, const SnapshotIdArgs& args) {
    auto store = store_of(call);
    if (!store) return;
    (void)store->take(args.snapshot_id, std::chrono::steady_clock::now());
    call.resolve_null();
}

}  // namespace

void add_logging_commands(UiCommandSurface& surface) {
    surface.add_body("get_log_settings", &get_log_settings);
    surface.add_body("set_diagnostic_logging", &set_diagnostic_logging);
    surface.add_body("open_log_directory", &open_log_directory);
    surface.add_body("query_ombly_logs", &query_ombly_logs);
    surface.add_body("read_ombly_log", &read_ombly_log);
    surface.add_body("clear_ombly_logs", &clear_ombly_logs);
    surface.add_body("set_log_directory", &set_log_directory);
    surface.add_body("resolve_previous_log_cleanup", &resolve_previous_log_cleanup);
    surface.add_body("preview_diagnostic_bundle", &preview_diagnostic_bundle);
    surface.add_body("export_diagnostic_bundle", &export_diagnostic_bundle);
    surface.add_body("discard_diagnostic_bundle", &discard_diagnostic_bundle);
    surface.add_body("frontend_trace", &frontend_trace);
    surface.add_body("frontend_trace_batch", &frontend_trace_batch);
    surface.add_body("record_startup_milestone", &record_startup_milestone);
}

void end_logging_session(ShellContext& shell) {
    auto handle = shell.state.get<LoggingHandle>();
    if (!handle) return;
    logging::write_record(*handle, logging::AppLogLevel::Info, "session", "session ended", {{"reason", "normal"}});
    logging::request_stop(*handle->runtime);
}

}  // namespace ombly::desktop

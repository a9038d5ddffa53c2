#include "diagnostics/core_events.h"

#include <chrono>
#include <map>
#include <mutex>

#include "diagnostics/catalog.h"
#include "diagnostics/timestamp.h"

namespace ombly::diagnostics::core_events {

namespace {

std::string utc_timestamp_now() {
    using namespace std::chrono;
    const auto now = time_point_cast<nanoseconds>(system_clock::now()).time_since_epoch().count();
    Instant instant{now / 1000000000, static_cast<std::uint32_t>(now % 1000000000), false};
    return format_utc_millis(instant);
}

RecordError unknown_event() { return {-32053, "Unknown catalog event"}; }
RecordError owner_mismatch() { return {-32059, "Core event owner mismatch"}; }

}  // namespace

void EventBuffer::count_dropped() {
    if (dropped_ != UINT64_MAX) ++dropped_;
}

RecordStatus EventBuffer::emit(std::string_view event, json::Object fields, std::optional<std::string> op) {
    const catalog::CatalogEntry* entry = catalog::lookup(event);
    if (!entry) return fail(unknown_event());
    if (entry->owner != catalog::kCoreOwner) return fail(owner_mismatch());

    StructuredLogEvent structured;
    structured.ts = utc_timestamp_now();
    structured.level = entry->level;
    structured.event = std::string(event);
    structured.op = std::move(op);
    for (json::Member& member : fields) structured.fields.insert_or_assign(member.key, std::move(member.value));
    auto channel = catalog::validate_event(structured, json::Value(json::Object()));
    if (!channel) return fail(std::move(channel).error());

    CoreLogEvent entry_out{std::move(structured.ts), std::move(structured.event), std::move(channel).value(),
                           std::move(structured.op), json::Object(), structured.level};
    entry_out.fields.reserve(structured.fields.size());
    for (auto& [key, value] : structured.fields) entry_out.fields.append_new(key, std::move(value));

    std::lock_guard lock(mutex_);
    bool repeated = false;
    for (const CoreLogEvent& held : events_) {
        if (held.event == entry_out.event && held.channel == entry_out.channel && held.op == entry_out.op &&
            held.fields == entry_out.fields) {
            repeated = true;
            break;
        }
    }
    if (repeated || events_.size() >= kBufferLimit) {
        count_dropped();
        return Ok{};
    }
    events_.push_back(std::move(entry_out));
    return Ok{};
}

void EventBuffer::record_dropped() {
    std::lock_guard lock(mutex_);
    count_dropped();
}

Drained EventBuffer::drain() {
    std::lock_guard lock(mutex_);
    Drained drained{std::move(events_), dropped_};
    events_.clear();
    dropped_ = 0;
    return drained;
}

json::Value encode_core_log_events(Drained drained) {
    json::Array events;
    events.reserve(drained.events.size());
    for (CoreLogEvent& event : drained.events) {
        json::Object object;
        object.append_new("ts", json::Value(std::move(event.timestamp)));
        object.append_new("level", json::Value(level_name(event.level)));
        object.append_new("event", json::Value(std::move(event.event)));
        object.append_new("channel", json::Value(std::move(event.channel)));
        if (event.op) object.append_new("op", json::Value(std::move(*event.op)));
        object.append_new("fields", json::Value(std::move(event.fields)));
        events.push_back(json::Value(std::move(object)));
    }
    json::Object answer;
    answer.append_new("events", json::Value(std::move(events)));
    answer.append_new("dropped", json::Value(drained.dropped));
    return json::Value(std::move(answer));
}

}  // namespace ombly::diagnostics::core_events

namespace ombly::diagnostics {

namespace {

void emit_or_count(core_events::EventBuffer& events, std::string_view event, json::Object fields) {
    if (!events.emit(event, std::move(fields), std::nullopt)) events.record_dropped();
}

}  // namespace

void report_recovery_failure(core_events::EventBuffer& events, std::string_view event, std::string_view stage,
                             std::string_view error_code, std::string_view error_domain) {
    json::Object fields;
    fields.append_new("stage", json::Value(stage));
    fields.append_new("error", json::Value("Core recovery failed"));
    fields.append_new("error_code", json::Value(error_code));
    fields.append_new("error_domain", json::Value(error_domain));
    emit_or_count(events, event, std::move(fields));
}

void report_core_error(core_events::EventBuffer& events, std::string_view event, std::string_view stage,
                       CoreErrorCode code) {
    report_recovery_failure(events, event, stage, token_of(code), "core");
}

void report_directory_skipped(core_events::EventBuffer& events, std::string_view event, std::string_view path,
                              CoreErrorCode code) {
    json::Object fields;
    fields.append_new("path", json::Value(path));
    fields.append_new("error", json::Value("Directory traversal failed"));
    fields.append_new("error_code", json::Value(token_of(code)));
    fields.append_new("error_domain", json::Value("core"));
    emit_or_count(events, event, std::move(fields));
}

void report_cleanup_failure(core_events::EventBuffer& events, std::string_view event, std::string_view failure_code) {
    json::Object fields;
    if (event == "app.workspace.scratch_cleanup_failed") {
        fields.append_new("error", json::Value("Scratch cleanup failed"));
        fields.append_new("error_code", json::Value(failure_code));
        fields.append_new("error_domain", json::Value("io"));
    } else {
        fields.append_new("failure_code", json::Value(failure_code));
    }
    emit_or_count(events, event, std::move(fields));
}

}  // namespace ombly::diagnostics

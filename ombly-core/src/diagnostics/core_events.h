// The bounded buffer of a core's own diagnostic events, drained by the UI. Every event is a
// catalogue event owned by the core, validated before it is buffered. A burst of failures
// costs at most the buffer's size; repeats and overflow only count as dropped.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/log_level.h"
#include "diagnostics/record_error.h"
#include "json/value.h"
#include "protocol/core_error.h"

namespace ombly::diagnostics::core_events {

inline constexpr std::size_t kBufferLimit = 256;

struct CoreLogEvent {
    std::string timestamp;  // UTC with milliseconds, "2026-12-17T19:00:00.000Z"
    std::string event;
    std::string channel;
    std::optional<std::string> op;
    json::Object fields;  // ordered by key, as validation left them
    LogLevel level = LogLevel::Info;
};

struct Drained {
    std::vector<CoreLogEvent> events;
    std::uint64_t dropped = 0;
};

class EventBuffer {
public:
    EventBuffer() = default;
    EventBuffer(const EventBuffer&) = delete;
    EventBuffer& operator=(const EventBuffer&) = delete;

    // Validates the event against the catalogue (it must be one the core owns) and buffers it,
    // unless the buffer is full or already holds the same event: then it only counts as
    // dropped, which is still a success. A refused event is the error and nothing is buffered.
    RecordStatus emit(std::string_view event, json::Object fields, std::optional<std::string> op);
    void record_dropped();
    Drained drain();

private:
    void count_dropped();

    std::mutex mutex_;
    std::vector<CoreLogEvent> events_;
    std::uint64_t dropped_ = 0;
};

// {"events": [{"ts", "level", "event", "channel", "op" (when present), "fields"}], "dropped"}.
json::Value encode_core_log_events(Drained drained);

}  // namespace ombly::diagnostics::core_events

namespace ombly::diagnostics {

// The core modules' reporters, into the core's buffer `events`. None fails its caller: an
// event that cannot be recorded counts as dropped.
void report_recovery_failure(core_events::EventBuffer& events, std::string_view event, std::string_view stage,
                             std::string_view error_code, std::string_view error_domain);
void report_core_error(core_events::EventBuffer& events, std::string_view event, std::string_view stage,
                       CoreErrorCode code);
void report_directory_skipped(core_events::EventBuffer& events, std::string_view event, std::string_view path,
                              CoreErrorCode code);
void report_cleanup_failure(core_events::EventBuffer& events, std::string_view event, std::string_view failure_code);

}  // namespace ombly::diagnostics

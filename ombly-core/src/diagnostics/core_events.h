// The bounded buffer of the core's own diagnostic events, drained by the UI. A burst of
// failures costs at most the buffer's size; repeats and overflow only count as dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::diagnostics::core_events {

inline constexpr std::size_t kBufferLimit = 256;

struct CoreLogEvent {
    std::string timestamp;  // UTC with milliseconds, "2026-12-17T19:00:00.000Z"
    std::string event;
    std::optional<std::string> op;
    json::Object fields;
};

struct Drained {
    std::vector<CoreLogEvent> events;
    std::uint64_t dropped = 0;
};

// Buffers the event unless the buffer is full or already holds the same event (then it only
// counts as dropped). Answers false when the event is refused outright.
bool emit(std::string_view event, json::Object fields, std::optional<std::string> op);
void record_dropped();
Drained drain();

}  // namespace ombly::diagnostics::core_events

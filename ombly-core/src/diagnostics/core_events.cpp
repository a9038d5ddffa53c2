#include "diagnostics/core_events.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace ombly::diagnostics::core_events {

namespace {

struct Buffer {
    std::mutex mutex;
    std::vector<CoreLogEvent> events;
    std::uint64_t dropped = 0;
};

Buffer& buffer() {
    static Buffer instance;
    return instance;
}

std::string utc_timestamp_now() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(now.time_since_epoch().count() % 1000));
    return text;
}

void count_dropped(Buffer& buffer) {
    if (buffer.dropped != UINT64_MAX) ++buffer.dropped;
}

}  // namespace

bool emit(std::string_view event, json::Object fields, std::optional<std::string> op) {
    if (event.empty()) return false;
    CoreLogEvent entry{utc_timestamp_now(), std::string(event), std::move(op), std::move(fields)};
    Buffer& events = buffer();
    std::lock_guard lock(events.mutex);
    const bool repeated = [&] {
        for (const CoreLogEvent& held : events.events) {
            if (held.event == entry.event && held.op == entry.op && held.fields == entry.fields) return true;
        }
        return false;
    }();
    if (repeated || events.events.size() >= kBufferLimit) {
        count_dropped(events);
        return true;
    }
    events.events.push_back(std::move(entry));
    return true;
}

void record_dropped() {
    Buffer& events = buffer();
    std::lock_guard lock(events.mutex);
    count_dropped(events);
}

Drained drain() {
    Buffer& events = buffer();
    std::lock_guard lock(events.mutex);
    Drained drained{std::move(events.events), events.dropped};
    events.events.clear();
    events.dropped = 0;
    return drained;
}

}  // namespace ombly::diagnostics::core_events

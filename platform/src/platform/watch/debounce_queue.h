// The debouncer's collection of changes: events gathered per path, each path handed over
// once it has been quiet for the debounce time. Plain data; the debounced watcher guards it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/watch/watch_error.h"
#include "platform/watch/watch_event.h"

namespace ombly::platform::watch {

class DebounceQueue {
public:
    using Clock = std::chrono::steady_clock;

    // A repeat of an event already pending for its path moves it last and extends the quiet
    // period. A rename with both names is kept whole under its new name.
    void add(WatchEvent event, Clock::time_point now);
    void add_error(WatchError error);

    // Rescan events, then the events of every path quiet for `debounce_time` at `now`, in the
    // order in which the paths' first pending events arrived.
    std::vector<WatchEvent> take_due(Clock::time_point now, Clock::duration debounce_time);
    std::vector<WatchError> take_errors();

    // When the next handover is due: at once for rescans and errors, else when the path
    // quiet the longest reaches `debounce_time`; nothing when the queue is empty.
    std::optional<Clock::time_point> next_due(Clock::duration debounce_time) const;

private:
    struct PendingPath {
        std::uint64_t first_arrival = 0;
        Clock::time_point last_change;
        std::vector<WatchEvent> events;
    };

    std::map<std::string, PendingPath> paths_;
    std::vector<WatchEvent> rescans_;
    std::vector<WatchError> errors_;
    std::uint64_t arrivals_ = 0;
};

}  // namespace ombly::platform::watch

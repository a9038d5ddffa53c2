#include "platform/watch/debounce_queue.h"

#include <algorithm>
#include <utility>

namespace ombly::platform::watch {

void DebounceQueue::add(WatchEvent event, Clock::time_point now) {
    if (event.needs_rescan || event.paths.empty()) {
        rescans_.push_back(std::move(event));
        return;
    }
    auto [it, inserted] = paths_.try_emplace(event.paths.back());
    PendingPath& pending = it->second;
    if (inserted) pending.first_arrival = arrivals_++;
    pending.last_change = now;
    // A repeat keeps its latest place, so that the last event of a path still tells its state
    // (a file created, removed and created again ends created).
    if (const auto repeat = std::find(pending.events.begin(), pending.events.end(), event);
        repeat != pending.events.end()) {
        pending.events.erase(repeat);
    }
    pending.events.push_back(std::move(event));
}

void DebounceQueue::add_error(WatchError error) { errors_.push_back(std::move(error)); }

std::vector<WatchEvent> DebounceQueue::take_due(Clock::time_point now, Clock::duration debounce_time) {
    std::vector<PendingPath> due;
    for (auto it = paths_.begin(); it != paths_.end();) {
        if (now - it->second.last_change >= debounce_time) {
            due.push_back(std::move(it->second));
            it = paths_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const PendingPath& a, const PendingPath& b) { return a.first_arrival < b.first_arrival; });
    std::vector<WatchEvent> events = std::exchange(rescans_, {});
    for (auto& pending : due) {
        for (auto& event : pending.events) events.push_back(std::move(event));
    }
    return events;
}

std::vector<WatchError> DebounceQueue::take_errors() { return std::exchange(errors_, {}); }

std::optional<DebounceQueue::Clock::time_point> DebounceQueue::next_due(Clock::duration debounce_time) const {
    if (!rescans_.empty() || !errors_.empty()) return Clock::time_point::min();
    std::optional<Clock::time_point> due;
    for (const auto& [path, pending] : paths_) {
        const auto at = pending.last_change + debounce_time;
        if (!due || at < *due) due = at;
    }
    return due;
}

}  // namespace ombly::platform::watch

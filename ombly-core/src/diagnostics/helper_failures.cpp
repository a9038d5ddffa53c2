#include "diagnostics/helper_failures.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "diagnostics/core_events.h"

namespace ombly::diagnostics {

namespace {

// The event buffers of the cores alive, oldest first. Reports are recorded under the lock, so
// a core that is going away never receives one half way.
struct Receivers {
    std::mutex mutex;
    std::vector<core_events::EventBuffer*> buffers;
};

// Never destroyed: a core may end on a thread that outlives the process's static destructors
// (the last reference held by a watcher thread that is still winding down at exit), and its
// receiver then still takes itself out of the list.
Receivers& receivers() {
    static Receivers& instance = *new Receivers;
    return instance;
}

}  // namespace

bool FailureHookSlot::set(FailureReporter reporter) {
    FailureReporter empty = nullptr;
    return reporter_.compare_exchange_strong(empty, reporter, std::memory_order_acq_rel);
}

void FailureHookSlot::report(std::string_view event, const FailureFields& fields) const {
    if (FailureReporter reporter = reporter_.load(std::memory_order_acquire)) reporter(event, fields);
}

FailureHookSlot& agent_host_failure_hook() {
    static FailureHookSlot slot;
    return slot;
}
FailureHookSlot& git_host_failure_hook() {
    static FailureHookSlot slot;
    return slot;
}
FailureHookSlot& ide_host_failure_hook() {
    static FailureHookSlot slot;
    return slot;
}
FailureHookSlot& remote_failure_hook() {
    static FailureHookSlot slot;
    return slot;
}

void record_helper_failure(core_events::EventBuffer& events, std::string_view event, const FailureFields& fields) {
    // Sorted by key; when a key repeats, the last value wins.
    std::map<std::string, json::Value> sorted;
    for (const auto& [key, value] : fields) sorted[key] = value;
    json::Object field_map;
    for (auto& [key, value] : sorted) field_map.append_new(key, std::move(value));
    if (!events.emit(event, std::move(field_map), std::nullopt)) events.record_dropped();
}

void report_helper_failure(std::string_view event, const FailureFields& fields) {
    Receivers& alive = receivers();
    std::lock_guard lock(alive.mutex);
    if (alive.buffers.empty()) return;
    record_helper_failure(*alive.buffers.front(), event, fields);
}

HelperFailureReceiver::HelperFailureReceiver(core_events::EventBuffer& events) : events_(events) {
    Receivers& alive = receivers();
    std::lock_guard lock(alive.mutex);
    alive.buffers.push_back(&events_);
}

HelperFailureReceiver::~HelperFailureReceiver() {
    Receivers& alive = receivers();
    std::lock_guard lock(alive.mutex);
    std::erase(alive.buffers, &events_);
}

void install_helper_failure_hooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (FailureHookSlot* slot : {&agent_host_failure_hook(), &git_host_failure_hook(), &ide_host_failure_hook(),
                                      &remote_failure_hook()}) {
            slot->set(&report_helper_failure);
        }
    });
}

}  // namespace ombly::diagnostics

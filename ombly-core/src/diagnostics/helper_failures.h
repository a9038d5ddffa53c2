// Failure reporting of the helper libraries (agent host, Git host, IDE host, remote client).
// Each library has a set-once hook; a core fills the empty ones with the core's reporter when
// it is constructed, so that their failures become core diagnostic events.
//
// The hooks stay process-wide: the libraries report from code that knows no core (destructors
// of process owners, their helper threads, the process layer's bare clean-up callback). The
// reporter hands each failure to the event buffer of the oldest core alive (a program has one
// core; a test program may have several), and drops it while no core is alive.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace ombly::diagnostics {

namespace core_events {
class EventBuffer;
}

using FailureFields = std::vector<std::pair<std::string, json::Value>>;
using FailureReporter = void (*)(std::string_view event, const FailureFields& fields);

class FailureHookSlot {
public:
    // Fills an empty slot; a slot that already holds a reporter keeps it. Answers whether
    // this call filled it.
    bool set(FailureReporter reporter);
    // Reports through the slot's reporter; does nothing while the slot is empty.
    void report(std::string_view event, const FailureFields& fields) const;
    bool is_set() const { return reporter_.load(std::memory_order_acquire) != nullptr; }

private:
    std::atomic<FailureReporter> reporter_{nullptr};
};

FailureHookSlot& agent_host_failure_hook();
FailureHookSlot& git_host_failure_hook();
FailureHookSlot& ide_host_failure_hook();
FailureHookSlot& remote_failure_hook();

// The core's reporter: records a helper library's failure as a diagnostic event of the
// receiving core.
void report_helper_failure(std::string_view event, const FailureFields& fields);

// Records a helper library's failure in `events`; what the reporter does for the receiving core.
void record_helper_failure(core_events::EventBuffer& events, std::string_view event, const FailureFields& fields);

// Offers report_helper_failure to the four hooks, once per process; concurrent first callers
// wait for the one that runs it.
void install_helper_failure_hooks();

// While it lives, `events` (which must outlive it) receives the helper libraries' failures
// unless a receiver made earlier is still alive.
class HelperFailureReceiver {
public:
    explicit HelperFailureReceiver(core_events::EventBuffer& events);
    HelperFailureReceiver(const HelperFailureReceiver&) = delete;
    HelperFailureReceiver& operator=(const HelperFailureReceiver&) = delete;
    ~HelperFailureReceiver();

private:
    core_events::EventBuffer& events_;
};

}  // namespace ombly::diagnostics

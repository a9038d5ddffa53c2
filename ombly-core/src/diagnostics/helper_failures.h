// Failure reporting of the helper libraries (agent host, Git host, IDE host, remote client).
// Each library has a set-once hook; the core fills the empty ones with its own reporter the
// first time it is entered, so that their failures become core diagnostic events.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace ombly::diagnostics {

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

// The core's reporter: records a helper library's failure as a core diagnostic event.
void report_helper_failure(std::string_view event, const FailureFields& fields);

// Offers report_helper_failure to the four hooks, once per process; concurrent first callers
// wait for the one that runs it.
void install_helper_failure_hooks();

}  // namespace ombly::diagnostics

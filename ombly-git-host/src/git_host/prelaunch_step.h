// The pre-launch step of a run configuration (a build, say) run to its end before the
// configured program starts: a bounded run stopped after 600 seconds or as soon as its
// execution is withdrawn, answered with its output and exit code.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ombly::run {

struct PrelaunchStep {
    std::string program;
    std::vector<std::string> arguments;
    std::string working_directory;
    std::map<std::string, std::string> environment;
    // Asked once per cycle: false once the execution is no longer registered (removed, or
    // replaced by a newer one under the same key).
    std::function<bool()> still_registered;
    std::chrono::seconds time_limit{600};
};

struct PrelaunchResult {
    // Standard output, then standard error, then a note when the run failed.
    std::string output;
    std::optional<std::int32_t> exit_code;  // none whenever the run failed
};

PrelaunchResult prelaunch_step_task(PrelaunchStep step);

}  // namespace ombly::run

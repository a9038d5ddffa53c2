#include "git_host/prelaunch_step.h"

#include "base/text/utf8.h"
#include "platform/process/bounded_run.h"

namespace ombly::run {
namespace {

using Clock = std::chrono::steady_clock;

// UTF-8 as it is; other bytes are taken as Latin-1, the nearest this platform has to a
// system code page.
std::string decode_process_output(const std::string& bytes) {
    if (text::is_valid_utf8(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

}  // namespace

PrelaunchResult prelaunch_step_task(PrelaunchStep step) {
    platform::Command command{step.program, step.arguments, step.working_directory};
    for (const auto& [name, value] : step.environment) command.set_env(name, value);
    const auto start = Clock::now();
    platform::BoundedRunHooks hooks;
    hooks.on_cycle = [&] {
        if (Clock::now() - start >= step.time_limit) return false;
        return !step.still_registered || step.still_registered();
    };
    const platform::BoundedRunResult run = platform::run_bounded(command, std::nullopt, hooks);
    PrelaunchResult result{decode_process_output(run.stdout_bytes) + decode_process_output(run.stderr_bytes), std::nullopt};
    if (run.failure) {
        const bool timed_out = Clock::now() - start >= step.time_limit;
        const std::string note = timed_out ? "Pre-launch step timed out after " + std::to_string(step.time_limit.count()) + " seconds."
                                           : "Pre-launch step failed: " + run.failure->text();
        result.output += "\n" + note + "\n";
        return result;
    }
    result.exit_code = static_cast<std::int32_t>(run.exit_code);
    return result;
}

}  // namespace ombly::run

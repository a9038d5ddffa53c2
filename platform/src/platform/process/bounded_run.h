// The run of a short-lived child to its end: both output pipes and the child's exit watched in
// one poll set, output capped per stream, a hook that may stop the run once per cycle, a grace
// period for pipes that stay open after the exit, and the whole tree ended on every path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/process/command.h"
#include "platform/process/io_error.h"

namespace ombly::platform {

inline constexpr std::size_t kBoundedOutputLimit = 33'554'432;  // bytes per stream

enum class OutputStream { Stdout, Stderr };

struct BoundedRunFailure {
    enum class Kind { Start, Io, Cancelled, OutputLimit, Cleanup };
    Kind kind = Kind::Start;
    std::optional<IoError> error;  // for Start and Io

    // "Start (...)", "Io (...)", "Cancelled", "OutputLimit", "Cleanup".
    std::string text() const;
};

struct BoundedRunResult {
    std::optional<BoundedRunFailure> failure;
    std::string stdout_bytes;
    std::string stderr_bytes;
    bool exit_seen = false;
    std::uint32_t exit_code = 0;

    bool completed() const { return !failure; }
};

struct BoundedRunHooks {
    // Called at the start of every cycle (at least every 10 ms); false stops the run.
    std::function<bool()> on_cycle;
    // Called once the child runs, before the first cycle.
    std::function<void()> on_started;
    // Every chunk read, before the output cap is applied.
    std::function<void(OutputStream, std::string_view)> on_output;
};

struct BoundedRunLimits {
    std::size_t output_limit = kBoundedOutputLimit;
};

// Runs `command` with `input` (none: the null device) as standard input. Never fails
// otherwise: every problem is a failure in the result, which keeps the bytes read so far.
BoundedRunResult run_bounded(const Command& command, std::optional<std::span<const char>> input,
                             const BoundedRunHooks& hooks, const BoundedRunLimits& limits = {});

}  // namespace ombly::platform

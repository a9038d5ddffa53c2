// The console driver's --concurrent mode next to its sequential mode on the same input, in one
// run: N core.ping lines piped through ombly-core-cli, wall time of the whole process. The
// sequential mode is the anchor; the goal is a ratio of at most 2.
//   cmake --build <build> --target ombly_core_cli_bench && <build>/bench/ombly_core_cli_bench [lines] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_paths.h"
#include "platform/process/bounded_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds for the driver to answer every line; negative when it did not answer them all.
double timed_run(const std::string& input, std::size_t lines, bool concurrent) {
    ombly::platform::Command command{OMBLY_CORE_CLI, {}};
    if (concurrent) command.arg("--concurrent");
    const auto start = Clock::now();
    const auto result = ombly::platform::run_bounded(command, std::span<const char>(input.data(), input.size()), {});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto answers = static_cast<std::size_t>(std::count(result.stdout_bytes.begin(), result.stdout_bytes.end(), '\n'));
    if (!result.completed() || result.exit_code != 0 || answers != lines) return -1;
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::string input;
    for (std::size_t i = 0; i < lines; ++i) input += R"({"id":")" + std::to_string(i) + R"(","command":"core.ping"})" "\n";

    std::vector<double> ratios;
    std::printf("%zu core.ping lines, %d rounds\n", lines, rounds);
    std::printf("%-6s %14s %14s %7s\n", "round", "sequential us", "concurrent us", "ratio");
    for (int round = 1; round <= rounds; ++round) {
        // Alternating modes within a round, so that a change in the machine's load falls on both.
        const double sequential = timed_run(input, lines, false);
        const double concurrent = timed_run(input, lines, true);
        if (sequential <= 0 || concurrent <= 0) {
            std::fprintf(stderr, "round %d: the driver did not answer every line\n", round);
            return 1;
        }
        ratios.push_back(concurrent / sequential);
        std::printf("%-6d %14.2f %14.2f %7.2f\n", round, sequential * 1e6 / static_cast<double>(lines),
                    concurrent * 1e6 / static_cast<double>(lines), ratios.back());
    }
    std::printf("ratio concurrent/sequential: min %.2f, median %.2f (goal: at most 2)\n",
                *std::min_element(ratios.begin(), ratios.end()), median(ratios));
    return 0;
}

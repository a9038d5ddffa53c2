// The console output of Google Benchmark, keeping the real and CPU time per iteration of every
// repetition of every run, so that a benchmark can print its ratios to an anchor measured in
// the same process at the end.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace ombly::bench {

struct RunTimes {
    double real;
    double cpu;
};

// Min and median of a set of ratios.
struct RatioSpread {
    double min;
    double median;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const double iterations = static_cast<double>(run.iterations);
            times_[run.run_name.function_name].push_back(
                {run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median real seconds per iteration over the repetitions of a run, if it ran.
    std::optional<double> median_seconds(const std::string& name) const {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return std::nullopt;
        std::vector<double> real;
        for (const RunTimes& times : found->second) real.push_back(times.real);
        std::sort(real.begin(), real.end());
        return real[real.size() / 2];
    }

    // Each repetition of `ours` against the anchor's repetition at the same position: the
    // spread of the real-time ratios and of the CPU-time ratios; none if either did not run.
    std::optional<std::pair<RatioSpread, RatioSpread>> ratios(const std::string& ours, const std::string& anchor) const {
        const auto a = times_.find(ours);
        const auto b = times_.find(anchor);
        if (a == times_.end() || b == times_.end()) return std::nullopt;
        std::vector<double> real, cpu;
        for (std::size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i) {
            real.push_back(a->second[i].real / b->second[i].real);
            cpu.push_back(a->second[i].cpu / b->second[i].cpu);
        }
        if (real.empty()) return std::nullopt;
        return std::pair{spread(std::move(real)), spread(std::move(cpu))};
    }

private:
    static RatioSpread spread(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return {values.front(), values[values.size() / 2]};
    }

    std::map<std::string, std::vector<RunTimes>> times_;
};

}  // namespace ombly::bench

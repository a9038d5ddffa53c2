// Throughput of the diagnostics log store against plain text tools.
//
// Query: a store of generated session log files is searched with a substring filter
// ("search") and with a field filter ("fields"), fed to the query in the chunks its byte
// budget allows, next to `grep -c` and `rg -c` over the same files.
// Writing: records per second of the record writer next to appending the same lines with a
// plain buffered writer.
//
// After the benchmarks, a table of ratios measured in the same run, rounds interleaved: the
// query against `grep -i -F -c` / `grep -F -c` on the same store, the full reading of every
// line (LineReading::Full) against the same anchor, and the writer against plain buffered
// writes of the same lines; min and median of the rounds. `--ratios` prints only the table.
//
// The store is generated at start: 64 MiB by default, OMBLY_BENCH_STORE_MB=1024 for the full
// 1 GB run. Run from a Release build:
//   cmake --build <build> --target ombly_diagnostics_bench
//   <build>/bench/ombly_diagnostics_bench
//   <build>/bench/ombly_diagnostics_bench --ratios
//   OMBLY_BENCH_STORE_MB=1024 <build>/bench/ombly_diagnostics_bench --benchmark_filter=Query
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "diagnostics/query_v2.h"
#include "diagnostics/record_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace ombly::diagnostics;

constexpr std::size_t kFileBytes = 64u << 20;
const std::string kSessionFolder = "sessions/2024-05-01T10-00-00_0f8fad5b";

std::size_t store_megabytes() {
    const char* value = std::getenv("OMBLY_BENCH_STORE_MB");
    return value ? std::strtoul(value, nullptr, 10) : 64;
}

StructuredLogEvent sample_event(std::mt19937_64& random, std::uint64_t seq) {
    static const char* kEvents[] = {"vcs.git.command.finished", "lsp.build.execution.started", "app.workspace.opened",
                                    "run.process.execution.failed", "editor.document.saved"};
    static const char* kMessages[] = {"Git command finished in the repository", "Language server build started",
                                      "Workspace opened with 412 modules", "Process exited with a failure",
                                      "Document saved after formatting"};
    static const char* kStatus[] = {"ok", "ok", "ok", "failed", "cancelled"};
    const std::size_t pick = random() % 5;
    StructuredLogEvent event;
    event.ts = "2024-05-01T10:" + std::to_string(10 + seq / 60000 % 50) + ":" + std::to_string(10 + seq / 1000 % 50) +
               "." + std::to_string(100 + seq % 900) + "Z";
    event.level = static_cast<LogLevel>(random() % 4);
    event.seq = seq;
    event.event = kEvents[pick];
    event.msg = kMessages[pick];
    event.fields = {{"duration_ms", ombly::json::Value(random() % 5000)},
                    {"module", ombly::json::Value("module-" + std::to_string(random() % 400))},
                    {"status", ombly::json::Value(kStatus[random() % 5])}};
    if (random() % 1000 == 0) event.msg += " needle-marker";
    return event;
}

struct Store {
    fs::path root;
    std::vector<fs::path> files;
    std::size_t bytes = 0;
};

// Whether store() has made the store, so that a run of the writer benchmarks alone neither
// makes nor removes it.
bool& store_made() {
    static bool made = false;
    return made;
}

const Store& store() {
    static const Store generated = [] {
        store_made() = true;
        Store store;
        store.root = fs::temp_directory_path() / ("ombly-diagnostics-bench-" + std::to_string(::getpid()));
        fs::create_directories(store.root / kSessionFolder);
        std::mt19937_64 random(7);
        const std::size_t total = store_megabytes() << 20;
        std::uint64_t seq = 0;
        for (int index = 0; store.bytes < total; ++index) {
            const fs::path path = store.root / kSessionFolder / ("app~" + std::to_string(index + 1) + ".log");
            std::ofstream out(path, std::ios::binary);
            std::string buffer;
            std::size_t written = 0;
            while (written < kFileBytes && store.bytes + written < total) {
                auto line = record::render_event(sample_event(random, seq++));
                buffer.append(*line).push_back('\n');
                written += line->size() + 1;
                if (buffer.size() > (1u << 20)) {
                    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                    buffer.clear();
                }
            }
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            store.bytes += written;
            store.files.push_back(path);
        }
        std::printf("store: %zu MiB in %zu files under %s\n", store.bytes >> 20, store.files.size(),
                    store.root.c_str());
        return store;
    }();
    return generated;
}

// Runs the query over every file in chunks that fit its byte budget, as a caller would.
std::uint64_t query_store(const query_v2::LogQueryV2Request& base,
                          query_v2::LineReading reading = query_v2::LineReading::InPlace) {
    std::uint64_t selected = 0;
    std::string text;
    for (const fs::path& path : store().files) {
        std::ifstream in(path, std::ios::binary);
        const std::string relative = fs::relative(path, store().root).generic_string();
        std::uint64_t line_number = 1;
        std::string carry;
        const std::size_t chunk = query_v2::kQueryByteBudget - (64u << 10);
        while (in) {
            text.assign(carry);
            text.resize(carry.size() + chunk);
            in.read(text.data() + carry.size(), static_cast<std::streamsize>(chunk));
            text.resize(carry.size() + static_cast<std::size_t>(in.gcount()));
            const std::size_t last_newline = text.rfind('\n');
            if (last_newline == std::string::npos) break;
            carry.assign(text, last_newline + 1);
            text.resize(last_newline + 1);
            std::uint64_t lines = 0;
            for (const char* at = text.data();
                 (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))); ++at)
                ++lines;
            query_v2::LogQueryV2Request request = base;
            request.sources.push_back({relative, std::move(text), false, line_number});
            auto response = query_v2::query_logs_v2(request, reading);
            if (!response) std::abort();
            for (const auto& [channel, totals] : response->channel_counts) selected += totals.warn + totals.error;
            selected += response->records.size();
            line_number += lines;
            text = std::move(request.sources.back().text);
        }
    }
    return selected;
}

void report_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(store().bytes));
}

void BM_QuerySubstring(benchmark::State& state) {
    query_v2::LogQueryV2Request request;
    request.search = "NEEDLE-marker";
    request.limit = 10000;
    store();  // generated outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(query_store(request));
    report_bytes(state);
}

void BM_QueryField(benchmark::State& state) {
    query_v2::LogQueryV2Request request;
    request.fields = {{"status", "failed"}};
    request.limit = 10000;
    store();
    for (auto _ : state) benchmark::DoNotOptimize(query_store(request));
    report_bytes(state);
}

std::string tool_command(const std::string& tool, const std::string& pattern) {
    std::string command = tool + " -c -- '" + pattern + "'";
    for (const fs::path& path : store().files) command += " '" + path.string() + "'";
    // GNU grep stops at the first match when its output is /dev/null: count into a file.
    command += " > '" + (store().root / "count.txt").string() + "'";
    return command;
}

void run_tool(benchmark::State& state, const std::string& tool, const std::string& pattern) {
    const std::string command = tool_command(tool, pattern);
    if (std::system(("command -v " + tool.substr(0, tool.find(' ')) + " > /dev/null").c_str()) != 0) {
        state.SkipWithError((tool + " is not installed").c_str());
        return;
    }
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        benchmark::DoNotOptimize(status);
    }
    report_bytes(state);
}

void BM_GrepSubstring(benchmark::State& state) { run_tool(state, "grep -i -F", "needle-marker"); }
void BM_GrepField(benchmark::State& state) { run_tool(state, "grep -F", "status=failed"); }
void BM_RipgrepSubstring(benchmark::State& state) { run_tool(state, "rg -i -F", "needle-marker"); }
void BM_RipgrepField(benchmark::State& state) { run_tool(state, "rg -F", "status=failed"); }

BENCHMARK(BM_QuerySubstring)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepSubstring)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipgrepSubstring)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueryField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipgrepField)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- writing -------------------------------------------------------------------------------

std::vector<StructuredLogEvent> events_to_write() {
    std::mt19937_64 random(11);
    std::vector<StructuredLogEvent> events;
    for (std::uint64_t i = 0; i < 4096; ++i) events.push_back(sample_event(random, i));
    return events;
}

void BM_WriteRecords(benchmark::State& state) {
    const auto events = events_to_write();
    std::FILE* out = std::fopen("/dev/null", "wb");
    std::size_t index = 0;
    for (auto _ : state) {
        auto line = record::render_event(events[index++ % events.size()]);
        std::fwrite(line->data(), 1, line->size(), out);
        std::fputc('\n', out);
    }
    std::fclose(out);
    state.SetItemsProcessed(state.iterations());
}

void BM_WritePlainLines(benchmark::State& state) {
    std::vector<std::string> lines;
    for (const auto& event : events_to_write()) lines.push_back(*record::render_event(event));
    std::FILE* out = std::fopen("/dev/null", "wb");
    std::size_t index = 0;
    for (auto _ : state) {
        const std::string& line = lines[index++ % lines.size()];
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
    std::fclose(out);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WriteRecords);
BENCHMARK(BM_WritePlainLines);

// ---- ratios in one run --------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

template <typename F>
double seconds_of(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Samples {
    std::vector<double> values;
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void print_row(const char* name, const Samples& ours, const Samples& anchor, double scale, const char* goal) {
    std::printf("%-34s %10.1f %10.1f %10.1f %10.1f %7.2f %7.2f   %s\n", name, ours.min() * scale, ours.median() * scale,
                anchor.min() * scale, anchor.median() * scale, ours.min() / anchor.min(),
                ours.median() / anchor.median(), goal);
}

// Both query rows: ours in place, ours reading every line, and the anchor, interleaved.
void query_rows(const char* name, const query_v2::LogQueryV2Request& request, const std::string& anchor_command) {
    Samples in_place, full, anchor;
    for (int round = 0; round < kRounds; ++round) {
        in_place.values.push_back(seconds_of([&] { benchmark::DoNotOptimize(query_store(request)); }));
        anchor.values.push_back(seconds_of([&] { benchmark::DoNotOptimize(std::system(anchor_command.c_str())); }));
        if (round < 3) {
            full.values.push_back(
                seconds_of([&] { benchmark::DoNotOptimize(query_store(request, query_v2::LineReading::Full)); }));
        }
    }
    print_row(name, in_place, anchor, 1000, "goal <= 1.00");
    print_row((std::string(name) + ", every line read").c_str(), full, anchor, 1000, "(LineReading::Full)");
}

void writer_row() {
    const auto events = events_to_write();
    std::vector<std::string> lines;
    for (const auto& event : events) lines.push_back(*record::render_event(event));
    constexpr std::size_t kRecords = 1u << 20;
    Samples ours, plain;
    std::FILE* out = std::fopen("/dev/null", "wb");
    for (int round = 0; round < kRounds; ++round) {
        ours.values.push_back(seconds_of([&] {
                                  for (std::size_t i = 0; i < kRecords; ++i) {
                                      auto line = record::render_event(events[i % events.size()]);
                                      std::fwrite(line->data(), 1, line->size(), out);
                                      std::fputc('\n', out);
                                  }
                              }) /
                              kRecords);
        plain.values.push_back(seconds_of([&] {
                                   for (std::size_t i = 0; i < kRecords; ++i) {
                                       const std::string& line = lines[i % lines.size()];
                                       std::fwrite(line.data(), 1, line.size(), out);
                                       std::fputc('\n', out);
                                   }
                               }) /
                               kRecords);
    }
    std::fclose(out);
    print_row("record writer, ns per record", ours, plain, 1e9, "goal <= 1.50");
}

void print_ratios() {
    std::printf("\nratios, %d rounds, store %zu MiB\n", kRounds, store().bytes >> 20);
    std::printf("%-34s %10s %10s %10s %10s %7s %7s\n", "row", "min", "median", "anchor min", "anchor med", "min x",
                "med x");
    query_v2::LogQueryV2Request search;
    search.search = "NEEDLE-marker";
    search.limit = 10000;
    query_rows("query substring, ms (grep -i -F -c)", search, tool_command("grep -i -F", "needle-marker"));
    query_v2::LogQueryV2Request field;
    field.fields = {{"status", "failed"}};
    field.limit = 10000;
    query_rows("query field, ms (grep -F -c)", field, tool_command("grep -F", "status=failed"));
    writer_row();
}

}  // namespace

int main(int argc, char** argv) {
    bool ratios_only = false;
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        ratios_only = ratios_only || std::strcmp(argv[i], "--ratios") == 0;
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    }
    if (!ratios_only) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (ratios_only || !filtered) print_ratios();
    std::error_code ignored;
    if (store_made()) fs::remove_all(store().root, ignored);
    return 0;
}

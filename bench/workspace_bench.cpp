// The workspace walk, index and searches next to the tools people would otherwise use, on
// one generated Java tree (OMBLY_BENCH_FILES source files, 5,000 by default; 50,000 for the
// full run). Each row has its anchor beside it; compare the pairs:
//   walk              vs find with the same prunes
//   cold index build  vs rg -uu -j1 -l
//   rare identifier   vs rg -uu -i -F        (warm index)
//   regex scan        vs rg -j1
//   first page of search everywhere (cold and with the paths indexed) vs fdfind
// Run from a Release build:
//   cmake --build <build> --target ombly_workspace_bench && <build>/bench/ombly_workspace_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <shared_mutex>

#include "protocol/core_error.h"
#include "runtime/core.h"
#include "runtime/request_context.h"
#include "workspace/hidden_entries.h"
#include "workspace/requests.h"
#include "workspace/search_everywhere.h"
#include "workspace/search_index.h"
#include "workspace/walk.h"
#include "workspace/workspace_search.h"
#include "ratio_reporter.h"
#include "workspace_tree.h"

namespace {

using namespace ombly;

const bench::GeneratedTree& tree() {
    static const bench::GeneratedTree generated = [] {
        const char* files = std::getenv("OMBLY_BENCH_FILES");
        return bench::generate_workspace_tree(files ? std::strtoull(files, nullptr, 10) : 5000);
    }();
    return generated;
}

const files::HiddenEntryFilter& filter() {
    static const files::HiddenEntryFilter value = files::resolve_hidden_entries({}, {});
    return value;
}

// A core of the benchmark that uses it, with a context to call the workspace layer under.
struct BenchCore {
    Core core;
    RequestContext context{core};
};

void run_tool(benchmark::State& state, const std::string& command) {
    const std::string line = command + " > /dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(line.c_str());
        if (status == -1) state.SkipWithError("could not run the tool");
    }
}

std::string prunes() {
    std::string out = "\\(";
    bool first = true;
    for (const std::string& name : filter().directory_names) {
        out += std::string(first ? "" : " -o") + " -name '" + name + "'";
        first = false;
    }
    return out + " \\) -prune -o -type f -print";
}

void BM_Walk(benchmark::State& state) {
    BenchCore bench_core;
    for (auto _ : state) {
        std::vector<std::string> out;
        auto walked = files::walk_search_files(bench_core.context, tree().root, tree().root, filter(), out, nullptr);
        benchmark::DoNotOptimize(out.data());
        if (!walked) state.SkipWithError("walk failed");
    }
}

void BM_WalkAnchorFind(benchmark::State& state) { run_tool(state, "find " + tree().root + " " + prunes()); }

void BM_IndexBuildCold(benchmark::State& state) {
    BenchCore bench_core;
    std::uint64_t memory = 0;
    for (auto _ : state) {
        search_index::invalidate(bench_core.context, tree().root);
        auto index = search_index::get_or_build(bench_core.context, tree().root, filter(), false);
        if (!index) {
            state.SkipWithError("build failed");
            break;
        }
        memory = search_index::memory_bytes(**index);
    }
    state.counters["index_bytes"] = static_cast<double>(memory);
    state.counters["source_bytes"] = static_cast<double>(tree().source_bytes);
    state.counters["index_per_source_byte"] = static_cast<double>(memory) / static_cast<double>(tree().source_bytes);
}

void BM_IndexBuildAnchorRg(benchmark::State& state) {
    run_tool(state, std::string("rg -uu -j1 -l ") + bench::kRareIdentifier + " " + tree().root);
}

workspace::SearchRequest search_request(std::string query, bool regular) {
    workspace::SearchRequest request;
    request.root = tree().root;
    request.query = std::move(query);
    request.regular_expression = regular;
    request.max_results = 10000;
    request.max_file_results = 0;
    return request;
}

void run_search(benchmark::State& state, const workspace::SearchRequest& request) {
    BenchCore bench_core;
    (void)files::handle_workspace_search(bench_core.context, request);  // warms the index
    std::size_t hits = 0;
    for (auto _ : state) {
        auto found = files::handle_workspace_search(bench_core.context, request);
        if (!found) {
            state.SkipWithError(found.error().message.c_str());
            break;
        }
        hits = found->size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_RareIdentifierWarm(benchmark::State& state) {
    run_search(state, search_request(bench::kRareIdentifier, false));
}

void BM_RareIdentifierAnchorRg(benchmark::State& state) {
    run_tool(state, std::string("rg -uu -i -F ") + bench::kRareIdentifier + " " + tree().root);
}

constexpr const char* kRegex = "Quokka[A-Z][a-z]+\\d+";

// Case-sensitive, as rg is by default.
void BM_RegexScan(benchmark::State& state) {
    workspace::SearchRequest request = search_request(kRegex, true);
    request.case_sensitive = true;
    run_search(state, request);
}

void BM_RegexScanAnchorRg(benchmark::State& state) {
    run_tool(state, std::string("rg -j1 '") + kRegex + "' " + tree().root);
}

void BM_SearchEverywhereFirstPage(benchmark::State& state) {
    BenchCore bench_core;
    workspace::SearchPageRequest request;
    request.search.root = tree().root;
    request.search.query = "ShipmentAudit";
    request.page_size = 50;
    request.result_kinds = std::vector<std::string>{"file"};
    for (auto _ : state) {
        search_index::invalidate(bench_core.context, tree().root);
        auto page = search_paging::search_everywhere(bench_core.context, request);
        if (!page) {
            state.SkipWithError(page.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(page);
    }
}

// The same page with the root's paths already indexed, as after the first search.
void BM_SearchEverywhereFirstPageWarmIndex(benchmark::State& state) {
    BenchCore bench_core;
    workspace::SearchPageRequest request;
    request.search.root = tree().root;
    request.search.query = "ShipmentAudit";
    request.page_size = 50;
    request.result_kinds = std::vector<std::string>{"file"};
    (void)search_paging::search_everywhere(bench_core.context, request);
    for (auto _ : state) {
        auto page = search_paging::search_everywhere(bench_core.context, request);
        if (!page) {
            state.SkipWithError(page.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(page);
    }
}

void BM_SearchEverywhereAnchorFd(benchmark::State& state) {
    run_tool(state, "fdfind -i ShipmentAudit " + tree().root);
}

BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAnchorFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuildCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuildAnchorRg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareIdentifierWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareIdentifierAnchorRg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexScanAnchorRg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEverywhereFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEverywhereFirstPageWarmIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEverywhereAnchorFd)->Unit(benchmark::kMillisecond);

// Min and median of the wall-time ratio of each repetition of `ours` to the anchor's.
void print_ratio(const bench::RatioReporter& reporter, const std::string& ours, const std::string& anchor, double goal) {
    const auto spread = reporter.ratios(ours, anchor);
    if (!spread) return;
    std::printf("%-40s / %-28s ratio min %.2f median %.2f", ours.c_str(), anchor.c_str(), spread->first.min,
                spread->first.median);
    if (goal > 0) std::printf(" (goal: at most %.2f)", goal);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    print_ratio(reporter, "BM_Walk", "BM_WalkAnchorFind", 0);
    print_ratio(reporter, "BM_IndexBuildCold", "BM_IndexBuildAnchorRg", 2.0);
    print_ratio(reporter, "BM_RareIdentifierWarm", "BM_RareIdentifierAnchorRg", 0);
    print_ratio(reporter, "BM_RegexScan", "BM_RegexScanAnchorRg", 0);
    print_ratio(reporter, "BM_SearchEverywhereFirstPage", "BM_SearchEverywhereAnchorFd", 0);
    print_ratio(reporter, "BM_SearchEverywhereFirstPageWarmIndex", "BM_SearchEverywhereAnchorFd", 0);
    benchmark::Shutdown();
    return 0;
}

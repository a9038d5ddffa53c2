// Spawn-and-wait of a trivial `git rev-parse HEAD` through the Git runner next to the same
// command line run directly (posix_spawn, one pipe, waitpid), in one run. The runner's extra
// work (policy, version cache lookup, environment, process group, pidfd poll loop, tree
// termination) should stay within 10% of the direct run. Wall time is what counts (and what
// the minimum time measures): most of a run is spent in the child, not in this process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "git/runner.h"
#include "runtime/core.h"
#include "git_host/git_executable.h"
#include "platform/process/bounded_run.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Repository {
    Repository() {
        std::string pattern = (fs::temp_directory_path() / "ombly-git-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        const std::string quoted = "'" + path.string() + "'";
        const std::string setup = "cd " + quoted + " && git init -q && git -c user.name=b -c user.email=b@b "
                                  "commit -q --allow-empty -m init";
        if (std::system(setup.c_str()) != 0) std::abort();
    }
    ~Repository() { fs::remove_all(path); }
    fs::path path;
};

Repository& repository() {
    static Repository repo;
    return repo;
}

// The environment the runner gives a read: ours plus the child variables.
std::vector<std::string> runner_environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    for (const char* extra : {"GIT_OPTIONAL_LOCKS=0", "GIT_CONFIG_KEY_0=color.ui", "GIT_CONFIG_VALUE_0=false",
                              "GIT_CONFIG_KEY_1=core.quotepath", "GIT_CONFIG_VALUE_1=false",
                              "GIT_CONFIG_KEY_2=log.showSignature", "GIT_CONFIG_VALUE_2=false", "GIT_CONFIG_COUNT=3",
                              "GIT_PAGER=cat", "LC_ALL=C", "GIT_TERMINAL_PROMPT=0"}) {
        entries.emplace_back(extra);
    }
    return entries;
}

// The same command line without the runner: spawn, read standard output, wait.
std::string run_directly(const std::string& git, const std::string& directory, char** envp) {
    int out[2];
    if (::pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    const char* argv[] = {git.c_str(), "rev-parse", "HEAD", nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, git.c_str(), &actions, nullptr, const_cast<char**>(argv), envp) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return output;
}

void BM_DirectSpawn(benchmark::State& state) {
    const std::string git = *ombly::git_host::find_git_executable(std::nullopt);
    const std::string directory = repository().path.string();
    std::vector<std::string> environment = runner_environment();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(run_directly(git, directory, envp.data()));
}

// The owned-process layer alone, with the runner's environment: where the runner's cost lies.
void BM_BoundedRun(benchmark::State& state) {
    ombly::platform::Command command{*ombly::git_host::find_git_executable(std::nullopt), {"rev-parse", "HEAD"},
                                     repository().path.string()};
    for (const std::string& entry : runner_environment()) {
        const auto equals = entry.find('=');
        command.set_env(entry.substr(0, equals), entry.substr(equals + 1));
    }
    for (auto _ : state) benchmark::DoNotOptimize(ombly::platform::run_bounded(command, std::nullopt, {}));
}

void BM_Runner(benchmark::State& state) {
    const std::string directory = repository().path.string();
    ombly::Core core;
    const ombly::RequestContext context(core);
    for (auto _ : state) {
        auto output = ombly::git::run_git_output(context, directory, {"rev-parse", "HEAD"});
        if (!output || output->exit_code != 0) state.SkipWithError("git failed");
        benchmark::DoNotOptimize(output);
    }
}

}  // namespace

// Interleaved rounds, so that drift in the machine's load hits every side alike.
BENCHMARK(BM_DirectSpawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BoundedRun)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Runner)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_DirectSpawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BoundedRun)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Runner)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_DirectSpawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BoundedRun)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Runner)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

namespace {

// Min and median of the wall and parent CPU ratios of each round of `name` to the direct spawn.
void print_ratios(const ombly::bench::RatioReporter& reporter, const std::string& name) {
    const auto spread = reporter.ratios(name, "BM_DirectSpawn");
    if (!spread) return;
    std::printf("%-16s / direct spawn: wall min %.2f median %.2f; parent CPU min %.2f median %.2f\n", name.c_str(),
                spread->first.min, spread->first.median, spread->second.min, spread->second.median);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ombly::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoal: the runner within 1.10 of the direct spawn in wall time, 1.20 in parent CPU.\n");
    print_ratios(reporter, "BM_BoundedRun");
    print_ratios(reporter, "BM_Runner");
    benchmark::Shutdown();
    return 0;
}

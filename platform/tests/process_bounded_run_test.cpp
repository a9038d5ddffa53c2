// The bounded run against real children: output, exit codes, input, limits, stops and trees.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/process/bounded_run.h"
#include "platform/process/cleanup_failures.h"
#include "platform/process/input_file.h"
#include "platform/process/owned_process.h"

namespace ombly::platform {
namespace {

using Kind = BoundedRunFailure::Kind;
using Clock = std::chrono::steady_clock;

Command shell(std::string script) {
    Command command;
    command.program = "/bin/sh";
    command.arguments = {"-c", std::move(script)};
    return command;
}

// Alive means present and not a zombie waiting for its parent.
bool process_alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool eventually_gone(pid_t pid) {
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
        if (!process_alive(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int count_input_files() {
    const std::string prefix = "ombly-git-input-" + std::to_string(::getpid()) + "-";
    int count = 0;
    DIR* dir = ::opendir(temporary_directory().c_str());
    if (!dir) return 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::string_view(entry->d_name).starts_with(prefix)) ++count;
    }
    ::closedir(dir);
    return count;
}

TEST(BoundedRun, CapturesBothStreamsAndTheExitCode) {
    const auto result = run_bounded(shell("printf out; printf err >&2; exit 3"), std::nullopt, {});
    EXPECT_TRUE(result.completed());
    EXPECT_EQ(result.stdout_bytes, "out");
    EXPECT_EQ(result.stderr_bytes, "err");
    EXPECT_TRUE(result.exit_seen);
    EXPECT_EQ(result.exit_code, 3u);
}

TEST(BoundedRun, ExitBySignalReadsAs128PlusTheSignal) {
    const auto result = run_bounded(shell("kill -TERM $$"), std::nullopt, {});
    EXPECT_TRUE(result.completed());
    EXPECT_EQ(result.exit_code, 128u + SIGTERM);
}

TEST(BoundedRun, ChildWithoutOutputCompletesEmpty) {
    const auto result = run_bounded(Command{"true"}, std::nullopt, {});
    EXPECT_TRUE(result.completed());
    EXPECT_EQ(result.stdout_bytes, "");
    EXPECT_EQ(result.exit_code, 0u);
}

TEST(BoundedRun, InputBytesReachTheChildAndTheFileIsGoneAfterwards) {
    const int before = count_input_files();
    const std::string input = "line one\nline two\n";
    const auto result = run_bounded(Command{"cat"}, std::span<const char>(input), {});
    EXPECT_TRUE(result.completed());
    EXPECT_EQ(result.stdout_bytes, input);
    EXPECT_EQ(count_input_files(), before);
}

TEST(BoundedRun, TheInputFileIsRemovedWhenTheChildCannotStart) {
    const int before = count_input_files();
    const std::string input = "secret\n";
    const auto result = run_bounded(Command{"/nonexistent/ombly-program"}, std::span<const char>(input), {});
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, Kind::Start);
    EXPECT_EQ(count_input_files(), before);
}

TEST(BoundedRun, WithoutInputTheChildReadsTheNullDevice) {
    const auto result = run_bounded(Command{"cat"}, std::nullopt, {});
    EXPECT_TRUE(result.completed());
    EXPECT_EQ(result.stdout_bytes, "");
}

TEST(BoundedRun, WorkingDirectoryAndEnvironmentAreApplied) {
    Command command = shell("pwd; printf '%s|%s' \"$OMBLY_A\" \"${OMBLY_B-unset}\"");
    command.working_directory = "/";
    command.set_env("OMBLY_A", "first").set_env("OMBLY_A", "second").set_env("OMBLY_B", "x").remove_env("OMBLY_B");
    const auto result = run_bounded(command, std::nullopt, {});
    EXPECT_EQ(result.stdout_bytes, "/\nsecond|unset");
}

// Inherited variables reach the child as they are unless the command sets or removes them.
TEST(BoundedRun, InheritedVariablesPassUnlessTheCommandSetsThem) {
    ::setenv("OMBLY_INHERITED_KEPT", "kept", 1);
    ::setenv("OMBLY_INHERITED_SET", "old", 1);
    ::setenv("OMBLY_INHERITED_GONE", "old", 1);
    Command command = shell("printf '%s|%s|%s' \"$OMBLY_INHERITED_KEPT\" \"$OMBLY_INHERITED_SET\" \"${OMBLY_INHERITED_GONE-unset}\"");
    command.set_env("OMBLY_INHERITED_SET", "new").remove_env("OMBLY_INHERITED_GONE");
    const auto result = run_bounded(command, std::nullopt, {});
    for (const char* name : {"OMBLY_INHERITED_KEPT", "OMBLY_INHERITED_SET", "OMBLY_INHERITED_GONE"}) ::unsetenv(name);
    EXPECT_EQ(result.stdout_bytes, "kept|new|unset");
}

// Sizes around the read block (64 KiB) on both streams, written in pieces with pauses, arrive
// whole: a pipe's end is only taken for the end once its writers are gone and it is drained.
TEST(BoundedRun, OutputAroundTheReadBlockSizeArrivesWhole) {
    const std::size_t block = 65536;
    for (const std::size_t size : {std::size_t{1}, block - 1, block, block + 1, 3 * block, 9 * block + 7}) {
        const std::string n = std::to_string(size);
        const auto result = run_bounded(
            shell("head -c " + n + " /dev/zero | tr '\\0' o; sleep 0.05; head -c " + n + " /dev/zero | tr '\\0' e >&2; "
                  "head -c " + n + " /dev/zero | tr '\\0' o"),
            std::nullopt, {});
        ASSERT_TRUE(result.completed()) << size;
        EXPECT_EQ(result.stdout_bytes, std::string(2 * size, 'o')) << size;
        EXPECT_EQ(result.stderr_bytes, std::string(size, 'e')) << size;
    }
}

TEST(BoundedRun, AMissingProgramIsAStartFailure) {
    const auto result = run_bounded(Command{"/nonexistent/ombly-program"}, std::nullopt, {});
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, Kind::Start);
    ASSERT_TRUE(result.failure->error);
    EXPECT_EQ(result.failure->error->kind, IoErrorKind::NotFound);
    EXPECT_EQ(result.failure->text().rfind("Start (code 2, kind NotFound", 0), 0u);
}

TEST(BoundedRun, OutputUpToTheLimitCompletesAndOneByteMoreFails) {
    const BoundedRunLimits limits{100'000};
    const auto exact = run_bounded(shell("head -c 100000 /dev/zero"), std::nullopt, {}, limits);
    EXPECT_TRUE(exact.completed());
    EXPECT_EQ(exact.stdout_bytes.size(), 100'000u);

    std::size_t observed = 0;
    BoundedRunHooks hooks;
    hooks.on_output = [&](OutputStream, std::string_view chunk) { observed += chunk.size(); };
    const auto over = run_bounded(shell("head -c 100001 /dev/zero"), std::nullopt, hooks, limits);
    ASSERT_TRUE(over.failure);
    EXPECT_EQ(over.failure->kind, Kind::OutputLimit);
    EXPECT_LE(over.stdout_bytes.size(), 100'000u);
    EXPECT_GT(observed, over.stdout_bytes.size());  // the refused chunk was still observed
}

TEST(BoundedRun, TheRealCapOf32MiBHolds) {
    const auto over = run_bounded(shell("head -c 33554433 /dev/zero"), std::nullopt, {});
    ASSERT_TRUE(over.failure);
    EXPECT_EQ(over.failure->kind, Kind::OutputLimit);
    EXPECT_LE(over.stdout_bytes.size(), kBoundedOutputLimit);
}

TEST(BoundedRun, AHookThatStopsCancelsBeforeAnyRead) {
    BoundedRunHooks hooks;
    hooks.on_cycle = [] { return false; };
    const auto result = run_bounded(shell("echo never; sleep 30"), std::nullopt, hooks);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, Kind::Cancelled);
    EXPECT_EQ(result.stdout_bytes, "");
}

TEST(BoundedRun, CancelFromAnotherThreadEndsTheRunAndItsGrandchildQuickly) {
    std::atomic<bool> stop{false};
    BoundedRunHooks hooks;
    hooks.on_cycle = [&] { return !stop.load(); };
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    const auto start = Clock::now();
    const auto result = run_bounded(shell("sleep 30 & echo $!; wait"), std::nullopt, hooks);
    const auto elapsed = Clock::now() - start;
    canceller.join();
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, Kind::Cancelled);
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    const pid_t grandchild = std::stoi(result.stdout_bytes);
    EXPECT_TRUE(eventually_gone(grandchild));
}

TEST(BoundedRun, AGrandchildHoldingThePipeEndsInCleanupAndIsKilled) {
    const auto start = Clock::now();
    const auto result = run_bounded(shell("sleep 30 & echo $!; exit 0"), std::nullopt, {});
    const auto elapsed = Clock::now() - start;
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, Kind::Cleanup);
    EXPECT_TRUE(result.exit_seen);
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_GE(elapsed, std::chrono::milliseconds(1900));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(eventually_gone(std::stoi(result.stdout_bytes)));
}

TEST(BoundedRun, ChildDoesNotInheritOurDescriptors) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // deliberately without close-on-exec
    const auto result = run_bounded(shell("ls /proc/self/fd | wc -l"), std::nullopt, {});
    ::close(ends[0]);
    ::close(ends[1]);
    // 0, 1, 2 and the directory that ls reads.
    EXPECT_EQ(std::stoi(result.stdout_bytes), 4);
}

TEST(OwnedProcessTest, TerminateTreeEndsALiveChild) {
    auto process = OwnedProcess::spawn(shell("sleep 30"), SpawnOptions{});
    ASSERT_TRUE(process);
    const pid_t pid = process->pid();
    EXPECT_TRUE(process->terminate_tree());
    EXPECT_TRUE(process->terminated());
    EXPECT_EQ(process->reaped_status(), 128 + SIGKILL);
    EXPECT_FALSE(process_alive(pid));
}

TEST(OwnedProcessTest, ChildLeadsItsOwnProcessGroup) {
    auto process = OwnedProcess::spawn(shell("sleep 30"), SpawnOptions{});
    ASSERT_TRUE(process);
    EXPECT_EQ(::getpgid(process->pid()), process->pid());
    EXPECT_EQ(::getsid(process->pid()), process->pid());
}

TEST(OwnedProcessTest, ALongLivedChildTalksThroughItsPipes) {
    SpawnOptions options;
    options.stdin_mode = StdinMode::Pipe;
    auto process = OwnedProcess::spawn(Command{"cat"}, options);
    ASSERT_TRUE(process);
    ASSERT_EQ(::write(process->stdin_pipe().get(), "ping\n", 5), 5);
    process->stdin_pipe().reset();  // end of input: cat exits
    const auto exited = process->wait_for_exit(std::chrono::seconds(5));
    ASSERT_TRUE(exited);
    EXPECT_EQ(*exited, 0);
    char buffer[16] = {};
    EXPECT_EQ(::read(process->stdout_pipe().get(), buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "ping\n");
}

TEST(OwnedProcessTest, KillingTheLeaderLeavesItsGroupToTheTreeTermination) {
    auto process = OwnedProcess::spawn(shell("sleep 30 & echo $!; wait"), SpawnOptions{});
    ASSERT_TRUE(process);
    std::string line;
    char c = 0;
    pollfd entry{process->stdout_pipe().get(), POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&entry, 1, 5000) > 0 && ::read(entry.fd, &c, 1) == 1) line += c;
    const pid_t grandchild = std::stoi(line);
    EXPECT_TRUE(process->kill_leader());
    EXPECT_TRUE(process_alive(grandchild));
    EXPECT_TRUE(process->terminate_tree());
    EXPECT_TRUE(eventually_gone(grandchild));
}

TEST(ProcessGroup, TerminatingAnEmptyOrLiveGroup) {
    auto process = OwnedProcess::spawn(shell("sleep 30"), SpawnOptions{});
    ASSERT_TRUE(process);
    EXPECT_TRUE(terminate_group(process->pid()));
    EXPECT_TRUE(process->terminate_tree());
    // The leader has been reaped: nothing of the group is left.
    EXPECT_TRUE(terminate_group_tree(process->pid(), std::chrono::milliseconds(0)));
}

TEST(CleanupFailures, EventsBeforeAReporterAreOnlyCounted) {
    const auto before = dropped_cleanup_events();
    emit_cleanup_failure("process_kill", io_error(IoErrorKind::Other, "x"));
    EXPECT_EQ(dropped_cleanup_events(), before + 1);
}

TEST(InputFileTest, IsPrivateAndRemovedWithItsOwner) {
    std::string path;
    {
        auto file = InputFile::create(std::string_view("abc"));
        ASSERT_TRUE(file);
        path = file->path();
        struct stat info{};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    remove_input_file(path);  // already gone: nothing to report
}

}  // namespace
}  // namespace ombly::platform

// The Git runner with real Git in temporary repositories, and with scripts standing in for Git
// where a run must misbehave (hang, flood, print a bad version).
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/runner.h"
#include "git/authentication_retry.h"
#include "git_test_support.h"
#include "protocol/cancellation.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;
using namespace std::chrono_literals;

TEST(GitRunner, RunsRealGitInARepository) {
    testing_support::TestCore test;
    TempDir repo;
    make_repository(repo.str());
    const auto output = run_git_output(test.context, repo.str(), {"rev-parse", "--is-inside-work-tree"});
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_EQ(output->stdout_text, "true\n");
    EXPECT_EQ(output->exit_code, 0);
    ASSERT_EQ(output->invocations.size(), 1u);
}

TEST(GitRunner, AMissingConfigKeyIsExitCodeOneNotAnError) {
    testing_support::TestCore test;
    TempDir repo;
    make_repository(repo.str());
    const auto output = run_git_output(test.context, repo.str(), {"config", "--get", "ombly.no.such"});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->exit_code, 1);
}

TEST(GitRunner, InputBytesReachGit) {
    testing_support::TestCore test;
    TempDir repo;
    make_repository(repo.str());
    const auto output = run_git_output(test.context, repo.str(), {"hash-object", "--stdin"}, std::string("hello\n"));
    ASSERT_TRUE(output);
    EXPECT_EQ(output->stdout_text, "ce013625030ba8dba906f756967f9e9ca394464a\n");
}

// What the child saw: its configuration variables and arguments.
constexpr const char* kEcho =
    "printf 'count=%s locks=%s pager=%s last=%s\\n' \"${GIT_CONFIG_COUNT-none}\" \"${GIT_OPTIONAL_LOCKS-none}\" "
    "\"${GIT_PAGER-none}\" \"$(eval echo \\${GIT_CONFIG_KEY_$((${GIT_CONFIG_COUNT:-1}-1))})\"; printf '%s\\n' \"$@\"";

TEST(GitRunner, TemporaryConfigurationOnlyForRunsWithANonConfigSubcommand) {
    testing_support::TestCore test;
    TempDir dir;
    const std::string git = fake_git(dir, kEcho);
    const struct {
        std::vector<std::string> arguments;
        bool credential_helper;
        std::string first_line;
    } cases[] = {
        {{"status"}, true, "count=3 locks=0 pager=cat last=log.showSignature"},
        {{"status"}, false, "count=4 locks=0 pager=cat last=credential.helper"},
        {{"config", "--get", "x.y"}, true, "count=none locks=0 pager=none last="},
        {{"--no-pager"}, true, "count=none locks=0 pager=none last="},
    };
    for (const auto& c : cases) {
        git::GitExecutionOptions options = policy_with_executable(git);
        options.use_credential_helper = c.credential_helper;
        test.context.git_policy = options;
        const auto output = run_git_output(test.context, dir.str(), c.arguments);
        ASSERT_TRUE(output) << output.error().message;
        EXPECT_EQ(output->stdout_text.substr(0, output->stdout_text.find('\n')), c.first_line) << c.arguments[0];
    }
}

TEST(GitRunner, NetworkCommandsGetProgress) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = policy_with_executable(fake_git(dir, "printf '%s\\n' \"$@\""));
    const auto output = run_git_output(test.context, dir.str(), {"-C", dir.str(), "fetch", "origin"});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->stdout_text, "-C\n" + dir.str() + "\nfetch\n--progress\norigin\n");
}

struct GateCase {
    std::string version;
    CoreErrorCode code;
    std::string message;
    std::optional<std::string> details;
};

TEST(GitRunner, TheVersionGateRefusesBadOrOldGit) {
    testing_support::TestCore test;
    TempDir dir;
    const GateCase cases[] = {
        {"git version 2.30.9", CoreErrorCode::InvalidRequest,
         "Git 2.31 or newer is required; select a newer executable in Git settings", std::nullopt},
        {"   ", CoreErrorCode::ProcessStartFailed, "Could not inspect Git executable",
         "Git exited successfully but printed no version output"},
    };
    for (const auto& c : cases) {
        test.context.git_policy = policy_with_executable(fake_git(dir, "echo ran", c.version));
        const auto output = run_git_output(test.context, dir.str(), {"status"});
        ASSERT_FALSE(output);
        EXPECT_EQ(output.error().code, c.code);
        EXPECT_EQ(output.error().message, c.message);
        EXPECT_EQ(output.error().details, c.details);
    }
    test.context.git_policy = policy_with_executable("/nonexistent/git");
    const auto missing = run_git_output(test.context, dir.str(), {"status"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Could not inspect Git executable");
    EXPECT_EQ(missing.error().details, "No such file or directory (os error 2)");
}

TEST(GitRunner, InteractiveRunsNeedAnEventReceiver) {
    testing_support::TestCore test;
    TempDir dir;
    git::GitExecutionOptions options = policy_with_executable(fake_git(dir, "echo ran"));
    options.interactive = true;
    test.context.git_policy = options;
    const auto raw = run_git(test.context, GitRun{dir.str(), {"status"}, std::nullopt, true, {}, true});
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error().message, "Interactive Git requires an execution event receiver");
}

TEST(GitRunner, OutputPastTheCaptureLimitFails) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = policy_with_executable(fake_git(dir, "head -c 33554433 /dev/zero"));
    const auto output = run_git_output(test.context, dir.str(), {"cat-file"});
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error().code, CoreErrorCode::ProcessFailed);
    EXPECT_EQ(output.error().message, "Git output exceeded the capture limit");
}

TEST(GitRunner, ACancelFromAnotherThreadEndsTheRunQuickly) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = policy_with_executable(fake_git(dir, "sleep 30"));
    const std::string key = "git-runner-cancel";
    testing_support::OperationScope operation(test.context, key, std::nullopt);
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        test.core.cancel_operation(key);
    });
    const auto start = std::chrono::steady_clock::now();
    const auto output = run_git_output(test.context, dir.str(), {"status"});
    canceller.join();
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error().code, CoreErrorCode::Cancelled);
    EXPECT_EQ(output.error().message, "Operation was cancelled");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(GitRunner, APassedDeadlineEndsTheRunAsTimedOut) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = policy_with_executable(fake_git(dir, "sleep 30"));
    testing_support::OperationScope operation(test.context, std::nullopt, 200);
    const auto output = run_git_output(test.context, dir.str(), {"status"});
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error().code, CoreErrorCode::TimedOut);
}

TEST(GitRunner, InteractiveRunsReportStartedOutputAndFinished) {
    testing_support::TestCore test;
    TempDir repo;
    make_repository(repo.str());
    EventLog log;
    BoundEvents bound(test.context, log);
    for (int i = 0; i < 2; ++i) {
        const auto raw =
            run_git(test.context, GitRun{repo.str(), {"log", "--format=%s"}, std::nullopt, true, {}, true});
        ASSERT_TRUE(raw);
    }
    const auto started = log.of_type("started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NE(started[0].find(R"("invocationId":1,"workingDirectory":")" + repo.str()), std::string::npos);
    EXPECT_NE(started[1].find(R"("invocationId":2)"), std::string::npos);
    EXPECT_NE(started[0].find(R"("displayArguments":["log","--format=%s"],"globalArguments":["-c","color.ui=false")"),
              std::string::npos);
    const auto output = log.of_type("output");
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0], R"({"operationId":"op","type":"output","invocationId":1,"stream":"stdout","text":"first","progress":false,"truncated":false})");
    const auto finished = log.of_type("finished");
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_NE(finished[0].find(R"("type":"finished","expectedExit":false,"invocationId":1,"exitCode":0,"durationMilliseconds":)"),
              std::string::npos);
    EXPECT_NE(finished[0].find(R"("error":null})"), std::string::npos);
}

TEST(GitRunner, NonInteractiveRunsReportNothing) {
    testing_support::TestCore test;
    TempDir repo;
    make_repository(repo.str());
    EventLog log;
    BoundEvents bound(test.context, log);
    ASSERT_TRUE(run_git_output(test.context, repo.str(), {"status"}));
    EXPECT_TRUE(log.events.empty());
}

TEST(GitRunner, AFailedStartFinishesWithAnErrorAndNoStartedEvent) {
    testing_support::TestCore test;
    TempDir dir;
    // The version probe passes, then the program is gone before the run.
    const std::string git = fake_git(dir, "echo ran");
    test.context.git_policy = policy_with_executable(git);
    ASSERT_TRUE(run_git_output(test.context, dir.str(), {"status"}));
    EventLog log;
    BoundEvents bound(test.context, log);
    const auto raw =
        run_git(test.context, GitRun{dir.str() + "/missing-directory", {"status"}, std::nullopt, true, {}, true});
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error().message, "Could not start Git");
    EXPECT_TRUE(log.of_type("started").empty());
    ASSERT_EQ(log.of_type("finished").size(), 1u);
    EXPECT_NE(log.of_type("finished")[0].find(R"("exitCode":null)"), std::string::npos);
}

TEST(GitRunner, TheExecutableCommandReportsTheConfiguredGit) {
    testing_support::TestCore test;
    TempDir dir;
    const std::string git = fake_git(dir, "", "git version 2.20.0");
    const std::string request = R"({"id":"e","command":"git.executable","gitExecution":{"executable":")" + git + R"("}})";
    EXPECT_EQ(test.core.handle(request),
              R"({"id":"e","ok":true,"data":{"executable":")" + git + R"(","version":"git version 2.20.0"}})");
    const std::string missing = R"({"id":"m","command":"git.executable","gitExecution":{"executable":"/nonexistent/git"}})";
    EXPECT_EQ(test.core.handle(missing), R"({"id":"m","ok":true,"data":{"executable":null,"version":null}})");
}

// The core remembers which program a policy resolves to; a changed PATH or a remembered file
// that is gone makes it look again.
TEST(GitRunner, TheResolvedGitFollowsPathChangesAndRemovedFiles) {
    testing_support::TestCore test;
    TempDir dir;
    const fs::path first = dir.path() / "first";
    const fs::path second = dir.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    write_script(first / "git", "if [ \"$1\" = --version ]; then echo 'git version 2.40.0'; exit 0; fi\necho first");
    write_script(second / "git", "if [ \"$1\" = --version ]; then echo 'git version 2.40.0'; exit 0; fi\necho second");
    const char* saved = std::getenv("PATH");
    const std::string original = saved ? saved : "";
    const auto stdout_with_path = [&](const std::string& path) {
        ::setenv("PATH", path.c_str(), 1);
        auto output = run_git_output(test.context, dir.str(), {"status"});
        return output ? output->stdout_text : "failed: " + output.error().message;
    };
    const std::string both = first.string() + ":" + second.string() + ":" + original;
    EXPECT_EQ(stdout_with_path(both), "first\n");
    EXPECT_EQ(stdout_with_path(second.string() + ":" + original), "second\n");
    EXPECT_EQ(stdout_with_path(both), "first\n");
    fs::remove(first / "git");
    EXPECT_EQ(stdout_with_path(both), "second\n");
    ::setenv("PATH", original.c_str(), 1);

    const std::string configured = fake_git(dir, "echo configured");
    test.context.git_policy = policy_with_executable(configured);
    const auto ran = run_git_output(test.context, dir.str(), {"status"});
    ASSERT_TRUE(ran) << ran.error().message;
    EXPECT_EQ(ran->stdout_text, "configured\n");
    fs::remove(configured);
    const auto missing = run_git_output(test.context, dir.str(), {"status"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Could not inspect Git executable");
}

}  // namespace
}  // namespace ombly::git

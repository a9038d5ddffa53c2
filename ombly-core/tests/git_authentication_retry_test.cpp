// The authentication retry question: when it is asked, how answers steer it, and the policy of
// the retried runs.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "authentication/authentication_registry.h"
#include "git/authentication_retry.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "protocol/cancellation.h"

namespace ombly::git {
namespace {

using namespace git_test;
using namespace std::chrono_literals;

// Fails like a push without credentials; prints how many temporary configuration entries it got.
constexpr const char* kFailingPush =
    "echo \"count=${GIT_CONFIG_COUNT}\"; echo 'fatal: Authentication failed for https://host/r.git' >&2; exit 128";

std::string request_id_of(const std::string& event) {
    auto parsed = json::parse(event, {});
    return parsed->find("requestId")->as_string();
}

// Answers every retry question with the next of `answers` from another thread, as the user
// interface would.
struct Answerer {
    Answerer(Core& core, EventLog& log, std::vector<std::optional<std::string>> answers)
        : core_(core), answers_(std::move(answers)) {
        log.on_event = [this](const std::string& event) {
            if (event.find("\"retry\":true") == std::string::npos || next_ >= answers_.size()) return;
            const std::string id = request_id_of(event);
            auto answer = answers_[next_++];
            threads_.emplace_back([this, id, answer] {
                std::this_thread::sleep_for(20ms);
                core_.authentication().respond(
                    id,
                    answer ? authentication::AuthenticationAnswer(authentication::SecretText(*answer)) : std::nullopt);
            });
        };
    }
    ~Answerer() {
        for (auto& thread : threads_) thread.join();
    }
    Core& core_;
    std::vector<std::optional<std::string>> answers_;
    std::size_t next_ = 0;
    std::vector<std::thread> threads_;
};

git::GitExecutionOptions interactive_policy(const std::string& git) {
    git::GitExecutionOptions options = policy_with_executable(git);
    options.interactive = true;
    return options;
}

TEST(AuthenticationRetry, TwoApprovalsGiveThreeRunsWithoutTheCredentialHelper) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = interactive_policy(fake_git(dir, kFailingPush));
    EventLog log;
    BoundEvents bound(test.context, log);
    Answerer answerer(test.core, log, {"retry", "retry"});
    const auto output = run_git_with_authentication_retry(test.context, dir.str(), {"push", "origin"});
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_EQ(output->exit_code, 128);
    EXPECT_EQ(output->stdout_text, "count=4\n");  // the last run had credential.helper emptied
    const auto questions = log.of_type("authentication");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[0].find(R"("secret":false,"retry":true,"attempt":2,"workingDirectory":")"), std::string::npos);
    EXPECT_NE(questions[1].find(R"("attempt":3)"), std::string::npos);
    EXPECT_EQ(log.of_type("started").size(), 3u);
    // The caller's policy is as it was.
    EXPECT_TRUE(test.context.git_policy.use_credential_helper);
}

TEST(AuthenticationRetry, AnythingButRetryDeclines) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = interactive_policy(fake_git(dir, kFailingPush));
    for (const std::optional<std::string>& answer : {std::optional<std::string>("Retry"), std::optional<std::string>(" retry"),
                                                     std::optional<std::string>()}) {
        EventLog log;
        BoundEvents bound(test.context, log);
        Answerer answerer(test.core, log, {answer});
        const auto output = run_git_with_authentication_retry(test.context, dir.str(), {"push"});
        ASSERT_TRUE(output);
        EXPECT_EQ(output->stdout_text, "count=3\n");
        EXPECT_EQ(log.of_type("started").size(), 1u);
    }
}

TEST(AuthenticationRetry, OnlyQualifyingFailuresAsk) {
    const struct {
        std::vector<std::string> arguments;
        std::string stderr_text;
        int exit_code;
        bool asks;
    } cases[] = {
        {{"push"}, "fatal: Authentication failed", 128, true},
        {{"-c", "a=b", "-C", "dir", "fetch"}, "could not read Username for x", 128, true},
        {{"clone", "u"}, "Permission denied (publickey).", 128, true},
        {{"commit"}, "fatal: Authentication failed", 1, false},
        {{"pull"}, "fatal: not a repository", 1, false},
        {{"push"}, "fatal: Authentication failed", 0, false},
        {{"push"}, "authentication failed", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_authentication_failure(c.arguments, c.stderr_text, c.exit_code), c.asks) << c.stderr_text;
    }
}

TEST(AuthenticationRetry, WithoutAnInteractivePolicyNothingIsAsked) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = policy_with_executable(fake_git(dir, kFailingPush));
    EventLog log;
    BoundEvents bound(test.context, log);
    const std::size_t open = test.core.authentication().open_request_count();
    const auto output = run_git_with_authentication_retry(test.context, dir.str(), {"push"});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->exit_code, 128);
    EXPECT_TRUE(log.of_type("authentication").empty());
    EXPECT_EQ(test.core.authentication().open_request_count(), open);
}

TEST(AuthenticationRetry, CancellingWhileTheQuestionIsOpenEndsTheWait) {
    testing_support::TestCore test;
    TempDir dir;
    test.context.git_policy = interactive_policy(fake_git(dir, kFailingPush));
    EventLog log;
    BoundEvents bound(test.context, log);
    const std::string key = "retry-cancel";
    testing_support::OperationScope operation(test.context, key, std::nullopt);
    std::thread canceller;
    log.on_event = [&](const std::string& event) {
        if (event.find("\"retry\":true") == std::string::npos) return;
        canceller = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            test.core.cancel_operation(key);
        });
    };
    const auto start = std::chrono::steady_clock::now();
    const auto output = run_git_with_authentication_retry(test.context, dir.str(), {"fetch"});
    canceller.join();
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error().code, CoreErrorCode::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace ombly::git

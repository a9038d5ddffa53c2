// Two cores in one process share none of their tables: running operations, history sessions,
// remote sessions and indexing policies of one are not seen by the other.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core_fixture.h"
#include "git/history/session_store.h"
#include "git_repository_fixture.h"
#include "json/reader.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "runtime/command_call.h"
#include "runtime/core.h"
#include "workspace/indexing_policy.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using namespace std::chrono_literals;

// Runs until its request is cancelled (or, should that never come, for a minute).
CoreResult<json::Value> wait_for_cancel(CommandCall& call) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        if (auto check = call.context.check_operation(); !check) return fail(std::move(check).error());
        std::this_thread::sleep_for(1ms);
    }
    return json::Value("never cancelled");
}

// A request under `key` running on a thread of its own until it is cancelled.
class WaitingRequest {
public:
    WaitingRequest(Core& core, const std::string& key) {
        core.replace_handler_for_testing(CoreCommand::CorePing, &wait_for_cancel);
        const std::size_t before = core.operations().registered_key_count();
        thread_ = std::thread([this, &core, key] {
            answer_ = core.handle(R"({"id":"w","operationId":")" + key + R"(","command":"core.ping"})");
        });
        // Waits until the core has registered it.
        while (core.operations().registered_key_count() == before) std::this_thread::sleep_for(1ms);
    }
    WaitingRequest(const WaitingRequest&) = delete;
    WaitingRequest& operator=(const WaitingRequest&) = delete;
    ~WaitingRequest() {
        if (thread_.joinable()) thread_.join();
    }

    std::string answer() {
        thread_.join();
        return answer_;
    }

private:
    std::thread thread_;
    std::string answer_;
};

constexpr const char* kCancelled = R"({"id":"w","ok":false,"error":{"code":"cancelled","message":"Operation was cancelled"}})";

TEST(CoreIsolation, AKeyCancelledInOneCoreIsNotFoundInTheOther) {
    Core first;
    Core second;
    WaitingRequest in_first(first, "same-key");
    EXPECT_FALSE(second.cancel_operation("same-key"));
    EXPECT_EQ(second.operations().registered_key_count(), 0u);

    // The same key running in both: cancelling through one core flags only its own request.
    WaitingRequest in_second(second, "same-key");
    EXPECT_TRUE(first.cancel_operation("same-key"));
    EXPECT_EQ(in_first.answer(), kCancelled);
    EXPECT_EQ(second.operations().registered_key_count(), 1u);
    EXPECT_FALSE(first.cancel_operation("same-key"));
    EXPECT_TRUE(second.cancel_operation("same-key"));
    EXPECT_EQ(in_second.answer(), kCancelled);
}

std::string history_page(Core& core, const std::string& root, const std::string& cursor = {}) {
    return core.handle(R"({"id":"h","command":"git.historyPage","payload":{"root":)" + testing_support::quoted(root) +
                       R"(,"limit":1)" + (cursor.empty() ? std::string() : R"(,"cursor":)" + testing_support::quoted(cursor)) +
                       "}}");
}

TEST(CoreIsolation, HistorySessionsOfOneCoreAreNotListedByTheOther) {
    git_test::Repository repository;
    git_test::import_linear_history(repository, 3);
    Core first;
    Core second;
    auto page = json::parse(history_page(first, repository.path()));
    ASSERT_TRUE(page);
    const json::Value* cursor = page->at_pointer("/data/nextCursor");
    ASSERT_TRUE(cursor && cursor->is_string()) << *json::write(*page);
    EXPECT_EQ(first.history_sessions().stored_session_count(), 1u);
    EXPECT_EQ(second.history_sessions().stored_session_count(), 0u);

    const std::string refused = history_page(second, repository.path(), cursor->as_string());
    EXPECT_NE(refused.find(R"("message":"Invalid Git history cursor")"), std::string::npos) << refused;
    const std::string continued = history_page(first, repository.path(), cursor->as_string());
    EXPECT_NE(continued.find(R"("subject":"c2")"), std::string::npos) << continued;
}

TEST(CoreIsolation, RemoteSessionsAndIndexingPoliciesStayWithTheirCore) {
    Core first;
    Core second;
    first.remote_sessions().register_session(std::make_shared<testing_support::IdleRemoteSession>("live"));
    EXPECT_TRUE(first.remote_sessions().session_by_id("live"));
    EXPECT_EQ(second.remote_sessions().session_by_id("live").error().code, CoreErrorCode::ConnectionClosed);

    testing_support::ScratchWorkspace workspace;
    const std::string configured = first.handle(
        R"({"command":"workspace.configureIndexing","payload":{"root":)" + testing_support::quoted(workspace.root()) +
        R"(,"ownerId":"o","manualExcludedDirectories":["gen"],"includedDirectories":[],"gitIgnoreEnabled":false}})");
    ASSERT_NE(configured.find(R"("ok":true)"), std::string::npos) << configured;
    EXPECT_TRUE(first.indexing_policies().policy_for(workspace.root()));
    EXPECT_FALSE(second.indexing_policies().policy_for(workspace.root()));
}

}  // namespace
}  // namespace ombly

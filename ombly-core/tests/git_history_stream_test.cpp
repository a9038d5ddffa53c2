// The history stream against Git that misbehaves (a stand-in script under the execution
// policy), and the idle expiry of stored sessions.
#include <gtest/gtest.h>

#include <thread>

#include "core_fixture.h"
#include "git/history/history_page.h"
#include "git/history/history_stream.h"
#include "git/history/session_store.h"
#include "git_repository_fixture.h"

namespace ombly {
namespace {

using namespace git_test;

std::string record(const std::string& hash) {
    return hash + "\\037" + hash.substr(0, 7) + "\\037\\037A\\037a@x\\0372024/05/01 13:45 +0200\\037subject\\037";
}

// Runs the context's Git as a script with `body` while it lives.
struct FakeHistory {
    RequestContext& context;
    TempDir scripts;
    std::string executable;
    git::GitExecutionOptions previous;

    FakeHistory(RequestContext& runs, const std::string& body)
        : context(runs), executable(fake_git(scripts, body)), previous(runs.git_policy) {
        context.git_policy = policy_with_executable(executable);
    }
    ~FakeHistory() { context.git_policy = previous; }
};

TEST(GitHistoryStream, RecordsEndingInCarriageReturnsAndShortLinesAreHandled) {
    testing_support::TestCore test;
    TempDir root;
    FakeHistory git(test.context, "printf '" + record("a1") + "\\r\\r\\nnot a record\\n\\n" + record("b2") + "'");
    auto session = git::history::start_history_stream(test.context, root.str(), std::nullopt, false);
    ASSERT_TRUE(session) << session.error().message;
    auto page = git::history::read_history_page(test.context, **session, 10);
    ASSERT_TRUE(page) << page.error().message;
    ASSERT_EQ(page->entries.size(), 2u);
    EXPECT_EQ(page->entries[0].decorations, "");
    EXPECT_EQ(page->entries[1].hash, "b2");
    EXPECT_FALSE(page->has_more);
    EXPECT_EQ(git::history::read_history_page(test.context, **session, 10).error().message,
              "Git history stream was unavailable");
}

TEST(GitHistoryStream, InvalidOutputAndFailedGitAreReported) {
    testing_support::TestCore test;
    TempDir root;
    {
        FakeHistory git(test.context, "printf '" + record("a1") + "\\n\\377\\376\\n'");
        auto session = git::history::start_history_stream(test.context, root.str(), std::nullopt, false);
        ASSERT_TRUE(session);
        auto page = git::history::read_history_page(test.context, **session, 10);
        ASSERT_FALSE(page);
        EXPECT_EQ(page.error().message, "Could not read Git history");
        EXPECT_EQ(page.error().details, std::optional<std::string>("stream did not contain valid UTF-8"));
    }
    {
        FakeHistory git(test.context, "echo 'fatal: bad revision' >&2; exit 128");
        auto session = git::history::start_history_stream(test.context, root.str(), std::string("nope"), false);
        ASSERT_TRUE(session);
        auto page = git::history::read_history_page(test.context, **session, 10);
        ASSERT_FALSE(page);
        EXPECT_EQ(page.error().message, "Git history failed");
        EXPECT_EQ(page.error().details, std::optional<std::string>("fatal: bad revision\n"));
    }
}

TEST(GitHistoryStream, ClosingStopsAGitThatKeepsWriting) {
    testing_support::TestCore test;
    TempDir root;
    FakeHistory git(test.context, "while true; do printf '" + record("a1") + "\\n'; done");
    auto session = git::history::start_history_stream(test.context, root.str(), std::nullopt, false);
    ASSERT_TRUE(session);
    auto page = git::history::read_history_page(test.context, **session, 3);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->has_more);
    const auto start = std::chrono::steady_clock::now();
    git::history::close_history_stream(std::move(*session));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Between pages a session holds at most one reader buffer of records, and Git waits.
TEST(GitHistoryStream, SessionsHoldAboutAPageNotTheHistory) {
    testing_support::TestCore test;
    Repository repository;
    import_linear_history(repository, 3000);
    auto session = git::history::start_history_stream(test.context, repository.path(), std::nullopt, false);
    ASSERT_TRUE(session);
    auto page = git::history::read_history_page(test.context, **session, 1);
    ASSERT_TRUE(page && page->has_more);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE((*session)->pending_records.size(), 256u);
    const auto exited = (*session)->child->poll_exit().value();
    EXPECT_FALSE(exited.has_value()) << *exited << " pending " << (*session)->pending_records.size();
    page = git::history::read_history_page(test.context, **session, 2999);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->entries.size(), 2999u);
    EXPECT_FALSE(page->has_more);
}

TEST(GitHistoryStream, IdleSessionsExpire) {
    testing_support::TestCore test;
    Repository repository;
    import_linear_history(repository, 3);
    git::wire::GitHistoryPageRequest request;
    request.root = repository.path();
    request.limit = git::wire::ReadSize{1};
    auto page = git::history::history_page(test.context, request);
    ASSERT_TRUE(page && page->next_cursor);
    git::history::SessionStore& store = test.core.history_sessions();
    auto taken = store.take_session(*page->next_cursor);
    ASSERT_TRUE(taken && *taken);
    (*taken)->session->last_used -= std::chrono::seconds(121);
    ASSERT_TRUE(store.store_session(std::move((*taken)->reservation), std::move((*taken)->session)));
    store.expire_idle_sessions();
    auto gone = store.take_session(*page->next_cursor);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(*gone);
}

}  // namespace
}  // namespace ombly

// History pages by cursor and by offset, the session store, references and the overview,
// against real repositories.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/history/history_page.h"
#include "git/history/references.h"
#include "git/history/session_store.h"
#include "git_repository_fixture.h"

namespace ombly {
namespace {

using namespace git_test;

git::wire::GitHistoryPageRequest page_request(const std::string& root, std::uint64_t limit) {
    git::wire::GitHistoryPageRequest request;
    request.root = root;
    request.limit = git::wire::ReadSize{limit};
    return request;
}

std::vector<std::string> subjects(const git::reads::GitHistoryPageResponse& page) {
    std::vector<std::string> out;
    for (const auto& commit : page.commits) out.push_back(commit.subject);
    return out;
}

TEST(GitHistoryPages, CursorWalkThroughTheCli) {
    Repository repository;
    import_linear_history(repository, 6);
    const json::Value first = object({{"root", json::Value(repository.path())}, {"limit", json::Value(std::uint64_t{5})}});
    const json::Value next = object({{"root", json::Value(repository.path())}, {"limit", json::Value(std::uint64_t{5})},
                                     {"cursor", json::Value("git-history-cursor-1")}});
    const auto responses = core_requests({{"git.historyPage", first}, {"git.historyPage", next}, {"git.historyPage", next}});
    const json::Value page1 = data_of(responses[0]);
    EXPECT_EQ(page1.find("commits")->as_array().size(), 5u);
    EXPECT_EQ(text_at(page1, "/nextCursor"), "git-history-cursor-1");
    EXPECT_TRUE(page1.find("hasMore")->as_bool());
    const json::Value page2 = data_of(responses[1]);
    EXPECT_EQ(page2.find("commits")->as_array().size(), 1u);
    EXPECT_EQ(text_at(page2, "/commits/0/subject"), "c1");
    EXPECT_FALSE(page2.find("hasMore")->as_bool());
    EXPECT_EQ(page2.find("nextCursor"), nullptr);
    EXPECT_EQ(error_message(responses[2]), "Invalid Git history cursor");
}

TEST(GitHistoryPages, OffsetPages) {
    testing_support::TestCore test;
    Repository repository;
    import_linear_history(repository, 3);
    auto request = page_request(repository.path(), 2);
    request.offset = git::wire::ReadSize{0};
    auto page = git::history::history_page(test.context, request);
    ASSERT_TRUE(page);
    EXPECT_EQ(subjects(*page), (std::vector<std::string>{"c3", "c2"}));
    EXPECT_EQ(page->next_offset, std::optional<std::uint64_t>(2));
    request.offset = git::wire::ReadSize{2};
    page = git::history::history_page(test.context, request);
    EXPECT_EQ(subjects(*page), (std::vector<std::string>{"c1"}));
    EXPECT_FALSE(page->has_more);
    EXPECT_FALSE(page->next_offset);

    auto beyond = page_request("/definitely/missing", 10);
    beyond.offset = git::wire::ReadSize{5000};
    EXPECT_TRUE(git::history::history_page(test.context, beyond));
    beyond.cursor = "x";
    EXPECT_EQ(git::history::history_page(test.context, beyond).error().message,
              "Git history page cannot combine cursor and offset");

    auto option = page_request(repository.path(), 10);
    option.offset = git::wire::ReadSize{0};
    option.reference = "--output=/tmp/owned";
    EXPECT_EQ(git::history::history_page(test.context, option).error().message, "Invalid Git reference");
}

TEST(GitHistoryPages, SessionsWindowOrderAndLimitZero) {
    testing_support::TestCore test;
    Repository repository;
    import_linear_history(repository, 5002);
    auto request = page_request(repository.path(), 3000);
    auto first = git::history::history_page(test.context, request);
    ASSERT_TRUE(first) << first.error().message;
    ASSERT_TRUE(first->next_cursor);
    auto mismatched = request;
    mismatched.cursor = first->next_cursor;
    mismatched.order = HistoryOrder::Date;
    EXPECT_EQ(git::history::history_page(test.context, mismatched).error().message, "Invalid Git history cursor");
    auto next = request;
    next.cursor = first->next_cursor;
    auto second = git::history::history_page(test.context, next);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->commits.size() + second->commits.size(), 5000u);
    EXPECT_FALSE(second->has_more);

    auto single = page_request(repository.path(), 0);
    auto one = git::history::history_page(test.context, single);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->commits.size(), 1u);
    auto closed = test.core.history_sessions().close_cursor(test.context, repository.path(), *one->next_cursor);
    EXPECT_TRUE(closed && *closed);
    closed = test.core.history_sessions().close_cursor(test.context, repository.path(), *one->next_cursor);
    EXPECT_TRUE(closed && !*closed);
}

TEST(GitHistoryPages, NinthSessionEvictsTheLeastRecentlyUsed) {
    testing_support::TestCore test;
    Repository repository;
    import_linear_history(repository, 3);
    Repository other;
    other.commit("o.txt", "o\n", "other");
    std::vector<std::string> cursors;
    for (int i = 0; i < 9; ++i) {
        auto page = git::history::history_page(test.context, page_request(repository.path(), 1));
        ASSERT_TRUE(page) << page.error().message;
        cursors.push_back(*page->next_cursor);
    }
    EXPECT_EQ(test.core.history_sessions().stored_session_count(), 8u);
    auto evicted = page_request(repository.path(), 1);
    evicted.cursor = cursors.front();
    EXPECT_EQ(git::history::history_page(test.context, evicted).error().details,
              std::optional<std::string>(cursors.front()));
    EXPECT_EQ(test.core.history_sessions().close_cursor(test.context, other.path(), cursors.back()).error().message,
              "Invalid Git history cursor");
    for (std::size_t i = 1; i < cursors.size(); ++i)
        EXPECT_TRUE(*test.core.history_sessions().close_cursor(test.context, repository.path(), cursors[i]));
}

TEST(GitHistoryPages, UnbornHeadAndFailingReference) {
    testing_support::TestCore test;
    Repository unborn;
    auto request = page_request(unborn.path(), 10);
    request.reference = "HEAD";
    auto page = git::history::history_page(test.context, request);
    ASSERT_TRUE(page) << page.error().message;
    EXPECT_TRUE(page->commits.empty());
    EXPECT_FALSE(page->next_cursor);

    Repository repository;
    import_linear_history(repository, 2);
    auto missing = page_request(repository.path(), 10);
    missing.reference = "no-such-branch";
    auto failed = git::history::history_page(test.context, missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "Git history failed");
}

TEST(GitHistoryPages, ReferencesAndOverview) {
    Repository upstream;
    upstream.commit("a.txt", "a\n", "first");
    upstream.run({"tag", "-a", "-m", "annotated", "v1"});
    upstream.run({"tag", "light"});
    Repository clone(Repository::CloneOf{upstream});
    clone.commit("b.txt", "b\n", "local work");
    clone.run({"checkout", "-q", "-b", "feature"});
    clone.run({"checkout", "-q", "main"});
    clone.run({"checkout", "-q", "-b", "fix"});
    const json::Value data = data_of(core_request("git.references", object({{"root", json::Value(clone.path())}})));
    std::vector<std::string> names;
    for (const json::Value& reference : data.find("references")->as_array()) names.push_back(text_at(reference, "/fullName"));
    EXPECT_EQ(names, (std::vector<std::string>{"refs/heads/feature", "refs/heads/fix", "refs/heads/main", "refs/remotes/origin/main",
                                               "refs/tags/light", "refs/tags/v1"}));
    EXPECT_EQ(text_at(data, "/references/2/upstreamShortName"), "origin/main");
    EXPECT_EQ(data.at_pointer("/references/2/ahead")->as_uint(), 1u);
    EXPECT_TRUE(data.at_pointer("/references/5/peelsToCommit")->as_bool());
    std::vector<std::string> recent;
    for (const json::Value& reference : data.find("recentReferences")->as_array()) recent.push_back(text_at(reference, "/shortName"));
    EXPECT_EQ(recent, (std::vector<std::string>{"fix", "main", "feature"}));
    EXPECT_TRUE(data.find("userName")->is_null());

    const auto overview = core_requests({{"git.history", object({{"root", json::Value(clone.path())}, {"limit", json::Value(std::uint64_t{1})}})},
                                         {"git.historyCursorClose",
                                          object({{"root", json::Value(clone.path())}, {"cursor", json::Value("git-history-cursor-1")}})}});
    const json::Value history = data_of(overview[0]);
    EXPECT_EQ(history.find("commits")->as_array().size(), 1u);
    EXPECT_TRUE(history.find("hasMore")->as_bool());
    EXPECT_EQ(history.find("nextCursor"), nullptr);
    EXPECT_FALSE(data_of(overview[1]).find("closed")->as_bool());
}

}  // namespace
}  // namespace ombly

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "codec/codec.h"
#include "git/reads/commit_state.h"
#include "git/reads/repository_state_responses.h"
#include "git/reads/status_responses.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written ? *written : std::string();
}

TEST(AnswersGitStatus, OutsideAWorkTreeIsAnOrdinaryEmptyStatus) {
    EXPECT_EQ(text(git::reads::encode_git_response({})),
              R"({"repositoryRoot":null,"branch":null,"ahead":0,"behind":0,"changes":[]})");
    EXPECT_EQ(text(git::reads::encode_git_watch_context(std::nullopt)), "null");
}

TEST(AnswersGitStatus, EntriesLeaveOutOnlyTheirOptionalKeys) {
    git::reads::GitStatusEntry plain{.path = "src/a.txt", .status = "modified", .worktree = true, .can_toggle_staging = true};
    git::reads::GitStatusEntry renamed{.path = "b\"\\\t\x01.txt",
                           .original_path = "é/old.txt",
                           .status = "renamed",
                           .staged = true,
                           .submodule = git::reads::GitSubmoduleChanges{.commit_changed = true},
                           .untracked_file_count = std::numeric_limits<std::uint64_t>::max()};
    git::reads::GitStatusResponse response{.repository_root = "/repo", .branch = "main", .ahead = 2, .behind = 1,
                               .changes = {plain, renamed}};
    EXPECT_EQ(text(git::reads::encode_git_response(response)),
              R"({"repositoryRoot":"/repo","branch":"main","ahead":2,"behind":1,"changes":[)"
              R"({"path":"src/a.txt","status":"modified","staged":false,"worktree":true,"untracked":false,"canToggleStaging":true},)"
              R"({"path":"b\"\\\t\u0001.txt","originalPath":"é/old.txt","status":"renamed","staged":true,"worktree":false,"untracked":false,)"
              R"("submodule":{"commitChanged":true,"trackedChanges":false,"untrackedChanges":false},"canToggleStaging":false,)"
              R"("untrackedFileCount":18446744073709551615}]})");
    EXPECT_EQ(text(git::reads::encode_git_untracked_directory({.changes = {plain}})),
              R"({"changes":[{"path":"src/a.txt","status":"modified","staged":false,"worktree":true,"untracked":false,"canToggleStaging":true}]})");
}

TEST(AnswersGitStatus, APathThatIsNotUtf8IsNeverWrittenInPart) {
    git::reads::GitStatusResponse response{.repository_root = std::string("/repo/\xff"), .changes = {}};
    auto written = json::write(git::reads::encode_git_response(response));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().description, "path contains invalid UTF-8 characters");
}

TEST(AnswersGitStatus, StatusEntryDecodesWhatItEncodes) {
    git::reads::GitStatusEntry entry{.path = "d/", .status = "untracked", .untracked = true, .untracked_file_count = 3};
    auto decoded = codec::decode<git::reads::GitStatusEntry>(codec::encode(entry));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, entry);
    auto missing = codec::decode<git::reads::GitStatusEntry>(*json::parse(R"({"path":"a"})", {}));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().description, "missing field `status`");
}

TEST(AnswersGitStatus, WatchContextAndRepositories) {
    EXPECT_EQ(text(git::reads::encode_git_watch_context(git::wire::GitWatchContext{"/r", "/r/.git/worktrees/w", "/r/.git"})),
              R"({"repositoryRoot":"/r","gitDirectory":"/r/.git/worktrees/w","gitCommonDirectory":"/r/.git"})");
    EXPECT_EQ(text(git::reads::encode_workspace_repositories({})), R"({"repositories":[]})");
    EXPECT_EQ(text(git::reads::encode_workspace_repositories({.repositories = {{"/a"}, {"/b"}}})),
              R"({"repositories":[{"path":"/a"},{"path":"/b"}]})");
}

TEST(AnswersGitStatus, OperationStateKinds) {
    struct Case {
        git::reads::GitOperationStateResponse state;
        const char* expected;
    };
    const Case cases[] = {
        {{}, R"({"kind":"","reference":null,"step":null,"total":null,"conflictedPaths":[]})"},
        {{.kind = git::reads::GitOperationKind::Merge, .conflicted_paths = {"a.txt"}},
         R"({"kind":"merge","reference":null,"step":null,"total":null,"conflictedPaths":["a.txt"]})"},
        {{.kind = git::reads::GitOperationKind::Rebase, .reference = "abc", .step = 2, .total = 5},
         R"({"kind":"rebase","reference":"abc","step":2,"total":5,"conflictedPaths":[]})"},
        {{.kind = git::reads::GitOperationKind::CherryPick},
         R"({"kind":"cherryPick","reference":null,"step":null,"total":null,"conflictedPaths":[]})"},
        {{.kind = git::reads::GitOperationKind::Revert},
         R"({"kind":"revert","reference":null,"step":null,"total":null,"conflictedPaths":[]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(git::reads::encode_git_operation_state_response(c.state)), c.expected);
}

TEST(AnswersGitStatus, ConflictMarkersAndSetup) {
    EXPECT_EQ(text(git::reads::encode_git_conflict_marker_response({})), R"({"paths":[]})");
    EXPECT_EQ(text(git::reads::encode_git_setup({})),
              R"({"isRepository":false,"hasCommits":false,"branch":null,"scope":"local","configuredName":null,)"
              R"("configuredEmail":null,"effectiveName":null,"effectiveEmail":null})");
    git::reads::GitSetupResponse global{.is_repository = true, .has_commits = true, .branch = "main",
                            .scope = git::reads::GitIdentityScope::Global, .configured_name = "Ann",
                            .effective_name = "Ann", .effective_email = "ann@example.org"};
    EXPECT_EQ(text(git::reads::encode_git_setup(global)),
              R"({"isRepository":true,"hasCommits":true,"branch":"main","scope":"global","configuredName":"Ann",)"
              R"("configuredEmail":null,"effectiveName":"Ann","effectiveEmail":"ann@example.org"})");
}

TEST(AnswersGitStatus, CommitStateWritesEveryKey) {
    EXPECT_EQ(text(git::reads::encode_commit_state({})),
              R"({"head":null,"branch":null,"indexEntries":"","gitlinks":[],"stagedPaths":[],"conflictedPaths":[]})");
    git::reads::GitCommitState state{.head = "h", .branch = "b", .index_entries = "100644 x 0\ta\n",
                         .gitlinks = {{"sub", "r1"}}, .staged_paths = {"a"}};
    EXPECT_EQ(text(git::reads::encode_commit_state(state)),
              R"({"head":"h","branch":"b","indexEntries":"100644 x 0\ta\n","gitlinks":[{"path":"sub","revision":"r1"}],)"
              R"("stagedPaths":["a"],"conflictedPaths":[]})");
    auto decoded = codec::decode<git::reads::GitCommitState>(codec::encode(state));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, state);
}

}  // namespace
}  // namespace ombly

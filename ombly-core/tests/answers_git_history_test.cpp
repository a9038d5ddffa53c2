#include <gtest/gtest.h>

#include <string>

#include "git/reads/blame_responses.h"
#include "git/reads/diff_response.h"
#include "git/reads/history_responses.h"
#include "git/reads/repository_listing_responses.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

GitCommitSummary commit() {
    return {.hash = "abc123", .short_hash = "abc", .parent_hashes = {"p1"}, .author_name = "Ann",
            .author_email = "a@x", .date = "2024-01-01", .subject = "Fix", .decorations = "HEAD -> main"};
}

constexpr const char* kCommit =
    R"({"hash":"abc123","shortHash":"abc","parentHashes":["p1"],"authorName":"Ann","authorEmail":"a@x",)"
    R"("date":"2024-01-01","dateUtcOffsetMinutes":null,"subject":"Fix","decorations":"HEAD -> main"})";

TEST(AnswersGitHistory, HistoryWritesReferencesAndNullIdentity) {
    git::GitReferenceEntry main{.full_name = "refs/heads/main", .short_name = "main", .kind = "local",
                                .is_current = true, .upstream_short_name = "origin/main", .ahead = 1};
    git::GitReferenceEntry tag{.full_name = "refs/tags/v1", .short_name = "v1", .kind = "tag",
                               .peels_to_commit = false};
    git::reads::GitHistoryResponse history{.references = {main, tag}, .commits = {commit()}, .has_more = true};
    EXPECT_EQ(text(git::reads::encode_git_history_response(history)),
              std::string(R"({"references":[{"fullName":"refs/heads/main","shortName":"main","kind":"local",)"
                          R"("peelsToCommit":true,"isCurrent":true,"upstreamShortName":"origin/main","ahead":1,"behind":0},)"
                          R"({"fullName":"refs/tags/v1","shortName":"v1","kind":"tag","peelsToCommit":false,"isCurrent":false,)"
                          R"("upstreamShortName":null,"ahead":0,"behind":0}],"recentReferences":[],"commits":[)") +
                  kCommit + R"(],"hasMore":true,"userName":null,"userEmail":null})");
    EXPECT_EQ(text(git::reads::encode_git_references_response({.user_name = "Ann", .user_email = "a@x"})),
              R"({"references":[],"recentReferences":[],"userName":"Ann","userEmail":"a@x"})");
}

TEST(AnswersGitHistory, PagesCarryOnlyTheirContinuation) {
    EXPECT_EQ(text(git::reads::encode_git_history_page_response({})), R"({"commits":[],"hasMore":false})");
    EXPECT_EQ(text(git::reads::encode_git_history_page_response({.next_offset = 200, .has_more = true})),
              R"({"commits":[],"nextOffset":200,"hasMore":true})");
    EXPECT_EQ(text(git::reads::encode_git_history_page_response({.next_cursor = "c1", .has_more = true})),
              R"({"commits":[],"nextCursor":"c1","hasMore":true})");
    EXPECT_EQ(text(git::reads::encode_git_history_cursor_close_response(false)), R"({"closed":false})");
}

TEST(AnswersGitHistory, CommitSummaryOmitsUnixSecondsButNullsTheOffset) {
    GitCommitSummary dated = commit();
    dated.date_utc_offset_minutes = -90;
    dated.date_unix_seconds = -86400;
    EXPECT_EQ(text(git::reads::encode_git_commit_response({.commit = commit(), .body = ""})),
              std::string(R"({"commit":)") + kCommit + R"(,"body":""})");
    EXPECT_EQ(text(git::reads::encode_git_commit_response({.commit = dated, .body = "b"})),
              R"({"commit":{"hash":"abc123","shortHash":"abc","parentHashes":["p1"],"authorName":"Ann","authorEmail":"a@x",)"
              R"("date":"2024-01-01","dateUtcOffsetMinutes":-90,"dateUnixSeconds":-86400,"subject":"Fix",)"
              R"("decorations":"HEAD -> main"},"body":"b"})");
}

TEST(AnswersGitHistory, FilesStashesAndWorktrees) {
    EXPECT_EQ(text(git::reads::encode_git_commit_files_response({.files = {{"M", "a.txt"}}})),
              R"({"files":[{"status":"M","path":"a.txt"}]})");
    EXPECT_EQ(text(git::reads::encode_git_stashes_response({})), R"({"stashes":[]})");
    EXPECT_EQ(text(git::reads::encode_git_stashes_response({.stashes = {{"stash@{0}", "f00", "WIP on main: x", "main", "2024-01-01 10:00:00 +0100"}}})),
              R"({"stashes":[{"reference":"stash@{0}","oid":"f00","message":"WIP on main: x","branch":"main",)"
              R"("date":"2024-01-01 10:00:00 +0100"}]})");
    git::reads::GitWorktreeEntry detached{.path = "/w2", .head = "h", .is_detached = true};
    EXPECT_EQ(text(git::reads::encode_git_worktrees({.worktrees = {detached}})),
              R"({"worktrees":[{"path":"/w2","head":"h","branch":null,"isCurrent":false,"isPrimary":false,"isBare":false,)"
              R"("isDetached":true,"isLocked":false,"lockReason":null,"isPrunable":false,"pruneReason":null}]})");
}

TEST(AnswersGitHistory, BlameAndLineHistory) {
    EXPECT_EQ(text(git::reads::encode_git_blame_response({})), R"({"lines":[]})");
    EXPECT_EQ(text(git::reads::encode_git_blame_response({.lines = {{1, "h", "Ann", -5}}})),
              R"({"lines":[{"line":1,"commitHash":"h","authorName":"Ann","authorTime":-5}]})");
    git::reads::GitLineHistoryCommit merge{.hash = "m", .kind = git::reads::GitLineHistoryCommitKind::MergeFirstParent, .author_name = "A",
                               .author_time = 10, .subject = "s", .path_at_commit = "b.txt", .previous_path = "a.txt",
                               .compare_base = "p", .relevant_ranges = {{1, 2, 3, 4}}};
    EXPECT_EQ(text(git::reads::encode_git_line_history_response({.base_commit = "base", .unmapped_lines = {{7, "deleted"}},
                                                     .commits = {merge}, .truncated = true})),
              R"({"baseCommit":"base","unmappedLines":[{"line":7,"kind":"deleted"}],"commits":[{"hash":"m",)"
              R"("kind":"merge-first-parent","authorName":"A","authorTime":10,"subject":"s","pathAtCommit":"b.txt",)"
              R"("previousPath":"a.txt","compareBase":"p","relevantRanges":[{"oldStart":1,"oldEnd":2,"newStart":3,"newEnd":4}]}],)"
              R"("truncated":true})");
}

TEST(AnswersGitHistory, DiffWithoutAndWithFiles) {
    EXPECT_EQ(text(git::reads::encode_git_diff_response({})), R"({"patch":"","rows":[],"hunks":[],"hasDecodingLoss":false})");
    git::reads::GitDiffRow context{.old_line = 1, .new_line = 1, .left = "a", .right = "a", .kind = "context"};
    git::reads::GitDiffRow invisible{.new_line = 2, .right = "b\r", .kind = "added", .hunk_id = "h0", .is_invisible_change = true};
    git::reads::GitDiffHunk hunk{.id = "h0", .header = "@@ -1 +1,2 @@", .patch = "p"};
    git::reads::GitDiffFile file{.path = "a", .status = "modified", .patch = "p", .rows = {context}, .hunks = {hunk},
                     .lines = {{"+", "b", std::nullopt, 2}}, .additions = 1};
    git::reads::GitDiffResponse response{.patch = "p", .rows = {context, invisible}, .hunks = {hunk}, .files = std::vector{file}};
    EXPECT_EQ(text(git::reads::encode_git_diff_response(response)),
              R"({"patch":"p","rows":[{"oldLine":1,"newLine":1,"left":"a","right":"a","kind":"context","hunkId":null},)"
              R"({"oldLine":null,"newLine":2,"left":null,"right":"b\r","kind":"added","hunkId":"h0","isInvisibleChange":true}],)"
              R"("hunks":[{"id":"h0","header":"@@ -1 +1,2 @@","patch":"p"}],"hasDecodingLoss":false,"files":[{"path":"a",)"
              R"("originalPath":null,"status":"modified","patch":"p","rows":[{"oldLine":1,"newLine":1,"left":"a","right":"a",)"
              R"("kind":"context","hunkId":null}],"hunks":[{"id":"h0","header":"@@ -1 +1,2 @@","patch":"p"}],)"
              R"("lines":[{"lineType":"+","content":"b","oldLine":null,"newLine":2}],"isBinary":false,)"
              R"("hasLossyLineEndings":false,"additions":1,"deletions":null}]})");
}

}  // namespace
}  // namespace ombly

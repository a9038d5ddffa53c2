// The repository read commands through ombly-core-cli against real repositories: a rebase
// stopped at a conflict, a merge, staged conflict markers, linked worktrees, commits, stashes,
// blame, requested commands and patches, repository discovery with submodules, and the pull
// request context.
#include <gtest/gtest.h>

#include "git/repository/blame.h"
#include "git/repository/commit_lookup.h"
#include "git/repository/operation_state.h"
#include "git/repository/stashes.h"
#include "git_repository_fixture.h"

namespace ombly {
namespace {

using namespace git_test;

json::Value rooted(const std::string& root, std::initializer_list<std::pair<std::string, json::Value>> extra = {}) {
    json::Object payload;
    payload.append_new("root", json::Value(root));
    for (const auto& [key, value] : extra) payload.append_new(key, value);
    return json::Value(std::move(payload));
}

std::vector<std::string> texts(const json::Value* array, std::string_view member = {}) {
    std::vector<std::string> out;
    if (!array || !array->is_array()) return out;
    for (const json::Value& item : array->as_array()) {
        out.push_back(member.empty() ? item.as_string() : item.find(member)->as_string());
    }
    return out;
}

// main and topic both change a.txt; topic is rebased onto main and stops at the conflict.
void stop_rebase_at_conflict(const Repository& repository) {
    repository.commit("a.txt", "base\n", "base");
    repository.run({"checkout", "-q", "-b", "topic"});
    repository.commit("a.txt", "topic\n", "topic 1");
    repository.commit("t.txt", "t\n", "topic 2");
    repository.run({"checkout", "-q", "main"});
    repository.commit("a.txt", "main\n", "main change");
    repository.run({"checkout", "-q", "topic"});
    repository.run({"rebase", "main"});
}

TEST(GitRepositoryReads, OperationStateOfARebaseAndAMerge) {
    Repository clean;
    clean.commit("a.txt", "a\n", "first");
    json::Value state = data_of(core_request("git.operationState", rooted(clean.path())));
    EXPECT_EQ(text_at(state, "/kind"), "");
    EXPECT_TRUE(state.find("step")->is_null());

    Repository rebasing;
    stop_rebase_at_conflict(rebasing);
    state = data_of(core_request("git.operationState", rooted(rebasing.path())));
    EXPECT_EQ(text_at(state, "/kind"), "rebase");
    EXPECT_EQ(state.find("step")->as_uint(), 1u);
    EXPECT_EQ(state.find("total")->as_uint(), 2u);
    EXPECT_EQ(text_at(state, "/reference").size(), 40u);
    EXPECT_EQ(texts(state.find("conflictedPaths")), (std::vector<std::string>{"a.txt"}));

    Repository merging;
    merging.commit("a.txt", "base\n", "base");
    merging.run({"checkout", "-q", "-b", "side"});
    merging.commit("a.txt", "side\n", "side");
    merging.run({"checkout", "-q", "main"});
    merging.commit("a.txt", "main\n", "main");
    merging.run({"merge", "side"});
    state = data_of(core_request("git.operationState", rooted(merging.path())));
    EXPECT_EQ(text_at(state, "/kind"), "merge");
    EXPECT_TRUE(state.find("reference")->is_null());

    TempDir outside;
    EXPECT_EQ(error_message(core_request("git.operationState", rooted(outside.str()))), "Git rev-parse failed");
    const std::vector<std::string_view> lines = {"UU src/a.java\r", "AA b", " M c", "UU  "};
    EXPECT_EQ(git::repository::unmerged_status_paths(lines), (std::vector<std::string>{"src/a.java", "b"}));
}

TEST(GitRepositoryReads, StagedConflictMarkers) {
    Repository repository;
    repository.commit("clean.txt", "=======\n<<<<<<<\n", "markers without labels");
    repository.write("staged.txt", "x\n<<<<<<< HEAD\ny\n");
    repository.write("unstaged.txt", ">>>>>>> theirs\n");
    repository.run({"add", "staged.txt"});
    const json::Value data = data_of(core_request("git.conflictMarkers", rooted(repository.path())));
    EXPECT_EQ(texts(data.find("paths")), (std::vector<std::string>{"staged.txt"}));
}

TEST(GitRepositoryReads, WatchContextAndWorktrees) {
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    TempDir place;
    const std::string linked = place.str() + "/linked";
    repository.run({"worktree", "add", "-q", "--detach", linked});
    repository.run({"worktree", "lock", "--reason", "on a stick", linked});
    const std::string main_root = fs::canonical(repository.path()).string();
    json::Value context = data_of(core_request("git.watchContext", rooted(linked)));
    EXPECT_EQ(text_at(context, "/repositoryRoot"), fs::canonical(linked).string());
    EXPECT_EQ(text_at(context, "/gitCommonDirectory"), main_root + "/.git");
    EXPECT_EQ(text_at(context, "/gitDirectory"), main_root + "/.git/worktrees/linked");
    EXPECT_TRUE(data_of(core_request("git.watchContext", rooted(place.str()))).is_null());
    TempDir bare;
    run_git_in(bare.str(), {"init", "-q", "--bare", "bare.git"});
    EXPECT_TRUE(data_of(core_request("git.watchContext", rooted(bare.str() + "/bare.git"))).is_null());

    const json::Value listed = data_of(core_request("git.worktrees", rooted(linked)));
    const auto& worktrees = listed.find("worktrees")->as_array();
    ASSERT_EQ(worktrees.size(), 2u);
    EXPECT_TRUE(worktrees[0].find("isPrimary")->as_bool());
    EXPECT_FALSE(worktrees[0].find("isCurrent")->as_bool());
    EXPECT_EQ(text_at(worktrees[0], "/branch"), "refs/heads/main");
    EXPECT_TRUE(worktrees[1].find("isCurrent")->as_bool());
    EXPECT_TRUE(worktrees[1].find("isDetached")->as_bool());
    EXPECT_TRUE(worktrees[1].find("branch")->is_null());
    EXPECT_EQ(text_at(worktrees[1], "/lockReason"), "on a stick");
}

TEST(GitRepositoryReads, CommitLookupAndFiles) {
    Repository repository;
    repository.commit("a.txt", std::string(200, 'a') + "\n", "root");
    repository.run({"mv", "a.txt", "b.txt"});
    repository.run({"commit", "-q", "-m", "rename\n\n\n  body line\n\nlast\n\n\n"});
    const json::Value commit = data_of(core_request("git.commit", rooted(repository.path(), {{"commit", json::Value("HEAD")}})));
    EXPECT_EQ(text_at(commit, "/commit/subject"), "rename");
    // Passes the check and reaches Git as received, spaces included.
    EXPECT_EQ(error_message(core_request("git.commit", rooted(repository.path(), {{"commit", json::Value(" HEAD ")}}))),
              "Git commit lookup failed");
    EXPECT_EQ(text_at(commit, "/body"), "  body line\n\nlast");
    EXPECT_EQ(commit.at_pointer("/commit/dateUtcOffsetMinutes")->as_int(), 120);
    const json::Value root = data_of(core_request("git.commit", rooted(repository.path(), {{"commit", json::Value("HEAD~1")}})));
    EXPECT_TRUE(root.at_pointer("/commit/parentHashes")->as_array().empty());
    const json::Value files = data_of(core_request("git.commitFiles", rooted(repository.path(), {{"commit", json::Value("HEAD")}})));
    EXPECT_EQ(texts(files.find("files"), "path"), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(text_at(files, "/files/0/status"), "R100");
    for (const char* refused : {"", "   ", "--all", "-1"}) {
        EXPECT_EQ(error_message(core_request("git.commit", rooted(repository.path(), {{"commit", json::Value(refused)}}))), "Invalid Git revision");
    }
    EXPECT_EQ(error_message(core_request("git.commitFiles", rooted(repository.path(), {{"commit", json::Value("nope")}}))),
              "Git commit files failed");
    EXPECT_TRUE(git::repository::parse_name_status("warning: x\nM\ta\n\nR092\told\tnew\n").size() == 2);
}

TEST(GitRepositoryReads, StashSubjects) {
    struct Case {
        std::string subject;
        std::optional<std::string> branch;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"WIP on main: 1a2b3c4 Fix parser", "main", "1a2b3c4 Fix parser"},
        {"On feature/x: before rebase", "feature/x", "before rebase"},
        {"WIP ON Main: x", "Main", "x"},
        {"autostash", std::nullopt, "autostash"},
        {"On main, quick fix", "main", "On main, quick fix"},
        {"Moon river: x", "river", "x"},
        {"WIP on : x", std::nullopt, "x"},
    };
    for (const Case& c : cases) {
        const auto entries = git::repository::parse_stash_records("stash@{0}\x1f" + c.subject + "\x1f" "2024-03-01 12:34:56 +0100\x1f" "abc");
        ASSERT_EQ(entries.size(), 1u) << c.subject;
        EXPECT_EQ(entries[0].branch, c.branch) << c.subject;
        EXPECT_EQ(entries[0].message, c.message) << c.subject;
    }
    EXPECT_TRUE(git::repository::parse_stash_records("   \x1f" "a\x1f" "d\nwarning").empty());
    EXPECT_EQ(git::repository::parse_stash_records("s\x1f" "a\x1f" "d").at(0).oid, "");

    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    repository.write("a.txt", "changed\n");
    repository.run({"stash", "push", "-q", "-m", "keep this"});
    const json::Value data = data_of(core_request("git.stashes", rooted(repository.path())));
    EXPECT_EQ(text_at(data, "/stashes/0/reference"), "stash@{0}");
    EXPECT_EQ(text_at(data, "/stashes/0/branch"), "main");
    EXPECT_EQ(text_at(data, "/stashes/0/message"), "keep this");
}

TEST(GitRepositoryReads, BlameLines) {
    Repository repository;
    repository.commit("empty.txt", "", "empty");
    repository.commit("f.txt", "one\ntwo\n", "two lines");
    repository.write("f.txt", "one\ntwo\nthree\n");
    json::Value data = data_of(core_request("git.blame", rooted(repository.path(), {{"path", json::Value("f.txt")}})));
    const auto& lines = data.find("lines")->as_array();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(text_at(lines[0], "/commitHash"), repository.head());
    EXPECT_EQ(lines[1].find("authorTime")->as_int(), 1714563900);
    EXPECT_EQ(text_at(lines[2], "/commitHash"), std::string(40, '0'));
    EXPECT_TRUE(data_of(core_request("git.blame", rooted(repository.path(), {{"path", json::Value("empty.txt")}}))).find("lines")->as_array().empty());
    EXPECT_EQ(error_message(core_request("git.blame", rooted("/nowhere", {{"path", json::Value("../x")}}))), "Git blame contains an invalid path");
    EXPECT_EQ(error_message(core_request("git.blame", rooted(repository.path(), {{"path", json::Value("missing.txt")}}))), "Git blame failed");

    const std::string h(40, 'b');
    const auto parsed = git::repository::parse_blame_porcelain("\tbefore header\n" + h + " 1 1 2\nauthor A\nauthor-time x\n\tone\n" + h + " 1 + 1\n\ttwo\n");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].author_time, 0);
    EXPECT_EQ(parsed[1].line, 2u);
}

TEST(GitRepositoryReads, RequestedCommandsAndPatches) {
    Repository repository;
    repository.commit("a.txt", "one\n", "first");
    json::Value result = data_of(core_request("git.command", rooted(repository.path(), {{"arguments", strings({"status", "--porcelain"})}})));
    EXPECT_EQ(result.find("exitCode")->as_int(), 0);
    EXPECT_EQ(text_at(result, "/stdout"), "");
    EXPECT_EQ(result.find("invocations")->as_array().size(), 1u);
    EXPECT_EQ(result.find("warnings"), nullptr);
    result = data_of(core_request("git.command", rooted(repository.path())));
    EXPECT_NE(result.find("exitCode")->as_int(), 0);

    const std::string patch = "--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-one\n+two\n";
    result = data_of(core_request("git.apply", rooted(repository.path(), {{"patch", json::Value(patch)}, {"mode", json::Value("stage")}})));
    EXPECT_EQ(result.find("exitCode")->as_int(), 0);
    EXPECT_EQ(texts(result.at_pointer("/invocations/0/arguments")), (std::vector<std::string>{"apply", "--cached", "--whitespace=nowarn"}));
    EXPECT_EQ(repository.run({"diff", "--cached", "--name-only"}), "a.txt\n");
    result = data_of(core_request("git.apply", rooted(repository.path(), {{"patch", json::Value(patch)}, {"mode", json::Value("stage")}})));
    EXPECT_NE(result.find("exitCode")->as_int(), 0);
    EXPECT_NE(text_at(result, "/stderr"), "");
    EXPECT_EQ(error_message(core_request("git.apply", rooted(repository.path(), {{"patch", json::Value(patch)}, {"mode", json::Value("Stage")}}))),
              "Unsupported Git patch mode");
}

TEST(GitRepositoryReads, DiscoveryFindsNestedRepositoriesAndSubmodules) {
    TempDir workspace;
    Repository app(workspace.path() / "app");
    app.commit("a.txt", "a\n", "app");
    Repository library(workspace.path() / "b");
    library.commit("l.txt", "l\n", "lib");
    app.run({"-c", "protocol.file.allow=always", "submodule", "add", "-q", library.path(), "lib"});
    Repository deep(workspace.path() / "A" / "x");
    Repository skipped(workspace.path() / "node_modules" / "pkg");
    const std::string w = fs::canonical(workspace.path()).string();
    json::Value data = data_of(core_request("workspace.repositories", rooted(workspace.str())));
    EXPECT_EQ(texts(data.find("repositories"), "path"), (std::vector<std::string>{w + "/app", w + "/b", w + "/A/x", w + "/app/lib"}));
    data = data_of(core_request("workspace.repositories", rooted(workspace.str(), {{"maxDepth", json::Value(std::uint64_t{1})}})));
    EXPECT_EQ(texts(data.find("repositories"), "path"), (std::vector<std::string>{w + "/app", w + "/b"}));
    data = data_of(core_request("workspace.repositories", rooted(app.path() + "/lib", {{"maxDirectories", json::Value(std::uint64_t{0})}})));
    EXPECT_EQ(texts(data.find("repositories"), "path"), (std::vector<std::string>{w + "/app/lib"}));
}

// Entries that cannot be examined never end the walk: links that lead nowhere (with and
// without a leading dot), a link that loops, and ".git" markers that cannot be read (a FIFO,
// which must not be waited on, and a link to itself) are passed by, and the walk goes on.
TEST(GitRepositoryReads, DiscoveryWalksPastEntriesItCannotExamine) {
    TempDir workspace;
    const fs::path w = fs::canonical(workspace.path());
    Repository app(w / "app");
    fs::create_symlink("/nonexistent", w / "dangling");
    fs::create_symlink("/nonexistent", w / ".dangling");
    fs::create_symlink("loop", w / "loop");
    fs::create_directories(w / "fifo");
    ASSERT_EQ(::mkfifo((w / "fifo" / ".git").c_str(), 0600), 0);
    Repository beyond_fifo(w / "fifo" / "lib");
    fs::create_directories(w / "looped");
    fs::create_symlink(".git", w / "looped" / ".git");
    fs::create_directory_symlink(w / "app", w / "app-link");
    json::Value data = data_of(core_request("workspace.repositories", rooted(w.string())));
    EXPECT_EQ(texts(data.find("repositories"), "path"),
              (std::vector<std::string>{w.string() + "/app", w.string() + "/fifo/lib"}));
    // Only the dot-named link in a folder of its own: it is skipped by its name alone.
    TempDir hidden_only;
    fs::create_symlink("/nonexistent", hidden_only.path() / ".x");
    data = data_of(core_request("workspace.repositories", rooted(hidden_only.str())));
    EXPECT_EQ(texts(data.find("repositories"), "path"), std::vector<std::string>{});
}

TEST(GitRepositoryReads, PullRequestContext) {
    Repository upstream;
    upstream.commit("a.txt", "a\n", "first");
    Repository clone(Repository::CloneOf{upstream});
    clone.run({"checkout", "-q", "-b", "feature", "origin/main"});
    clone.commit("f.txt", "f\n", "feature work");
    json::Value data = data_of(core_request("git.pullRequestContext", rooted(clone.path())));
    EXPECT_EQ(text_at(data, "/currentBranch"), "feature");
    EXPECT_EQ(text_at(data, "/suggestedBaseBranch"), "main");
    EXPECT_EQ(text_at(data, "/suggestedPublishBranch"), "feature");
    EXPECT_TRUE(data.find("requiresPublish")->as_bool());
    EXPECT_FALSE(data.find("hasUncommittedChanges")->as_bool());
    clone.run({"checkout", "-q", "--detach"});
    clone.write("u.txt", "u\n");
    data = data_of(core_request("git.pullRequestContext", rooted(clone.path())));
    EXPECT_TRUE(data.find("detached")->as_bool());
    EXPECT_EQ(text_at(data, "/suggestedPublishBranch").substr(0, 9), "codex/pr-");
    EXPECT_TRUE(data.find("hasUncommittedChanges")->as_bool());
    TempDir outside;
    EXPECT_EQ(error_message(core_request("git.pullRequestContext", rooted(outside.str()))), "Could not determine current branch");
}

TEST(GitRepositoryReads, UnbornRepository) {
    Repository unborn;
    unborn.write("new.txt", "n\n");
    const json::Value status = data_of(core_request("git.status", rooted(unborn.path())));
    EXPECT_EQ(text_at(status, "/branch"), "main");
    EXPECT_EQ(status.find("changes")->as_array().size(), 1u);
    EXPECT_EQ(text_at(data_of(core_request("git.operationState", rooted(unborn.path()))), "/kind"), "");
    EXPECT_TRUE(data_of(core_request("git.stashes", rooted(unborn.path()))).find("stashes")->as_array().empty());
    const json::Value history = data_of(core_request("git.history", rooted(unborn.path(), {{"reference", json::Value("HEAD")}})));
    EXPECT_TRUE(history.find("commits")->as_array().empty());
    EXPECT_TRUE(history.find("references")->as_array().empty());
    EXPECT_EQ(error_message(core_request("git.commit", rooted(unborn.path(), {{"commit", json::Value("HEAD")}}))), "Git commit lookup failed");
}

}  // namespace
}  // namespace ombly

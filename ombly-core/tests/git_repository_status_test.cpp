// The working-tree status: the porcelain v2 parse, and git.status against real repositories
// (outside a repository, detached HEAD, submodules, nested repositories, summarised untracked
// directories, upstream divergence) and against a Git that floods standard error.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/repository/status.h"
#include "git/repository/status_parse.h"
#include "git_repository_fixture.h"

namespace ombly {
namespace {

using namespace git_test;

std::string nul_joined(std::initializer_list<std::string> records) {
    std::string out;
    for (const auto& record : records) out += record + std::string(1, '\0');
    return out;
}

TEST(GitRepositoryStatus, ParsesPorcelainRecords) {
    const std::string h(40, 'a');
    const std::string output = nul_joined({
        "1 .M N... 100644 100644 100644 " + h + " " + h + " b/path with space.txt",
        "2 R. N... 100644 100644 100644 " + h + " " + h + " R100 renamed.txt",
        "old.txt",
        "u UU N... 100644 100644 100644 100644 " + h + " " + h + " " + h + " conflict.txt",
        "1 .M S.M. 160000 160000 160000 " + h + " " + h + " sub-inside",
        "1 .M SC.. 160000 160000 160000 " + h + " " + h + " sub-moved",
        "1 .D S... 160000 160000 160000 " + h + " " + h + " sub-deleted",
        "? untracked-dir/",
        "! ignored.txt",
        "# branch.oid x",
        "1 AD N... 000000 100644 000000 " + h + " " + h + " index-only.txt",
        "1 A. N... 000000 100644 100644 " + h + " " + h + " added.txt",
        "1 .M N... too few",
    });
    const auto entries = git::repository::parse_status_porcelain_v2(output, false);
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"added.txt", "b/path with space.txt", "conflict.txt", "renamed.txt", "sub-deleted",
                                               "sub-inside", "sub-moved", "untracked-dir/"}));
    const auto find = [&](const std::string& path) {
        return *std::find_if(entries.begin(), entries.end(), [&](const git::reads::GitStatusEntry& e) { return e.path == path; });
    };
    EXPECT_EQ(find("b/path with space.txt").status, " M");
    EXPECT_TRUE(find("b/path with space.txt").worktree);
    EXPECT_FALSE(find("b/path with space.txt").staged);
    EXPECT_EQ(find("renamed.txt").original_path, std::optional<std::string>("old.txt"));
    EXPECT_TRUE(find("renamed.txt").staged);
    EXPECT_TRUE(find("conflict.txt").staged && find("conflict.txt").worktree && find("conflict.txt").can_toggle_staging);
    EXPECT_FALSE(find("sub-inside").can_toggle_staging);
    EXPECT_TRUE(find("sub-inside").submodule->tracked_changes);
    EXPECT_TRUE(find("sub-moved").can_toggle_staging);
    EXPECT_TRUE(find("sub-moved").submodule->commit_changed);
    EXPECT_TRUE(find("sub-deleted").can_toggle_staging);
    EXPECT_TRUE(find("untracked-dir/").untracked);
    EXPECT_EQ(git::repository::parse_status_porcelain_v2(output, true).size(), entries.size() + 1);
    EXPECT_TRUE(git::repository::parse_status_porcelain_v2("", false).empty());
}

// Records read in place when the output is well-formed; a record with bytes that are not UTF-8
// reads as its lossy decode. Untracked paths that Git lists after the tracked ones, and an
// order that is no two sorted runs, both come out sorted by path.
TEST(GitRepositoryStatus, ParsesMalformedTextAndAnyOrder) {
    const std::string h(40, 'a');
    const std::string bad = "caf\xC3 \xFF.txt";
    const std::string output = nul_joined({
        "1 .M N... 100644 100644 100644 " + h + " " + h + " m.txt",
        "2 R. N... 100644 100644 100644 " + h + " " + h + " R100 " + bad,
        "s\xFFurce.txt",
        "1 M. N... 100644 100644 100644 " + h + " " + h + " z.txt",
        "? b.txt",
        "? y.txt",
    });
    const auto entries = git::repository::parse_status_porcelain_v2(output, false);
    ASSERT_EQ(entries.size(), 5u);
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.path);
    const std::string replaced = "caf\xEF\xBF\xBD \xEF\xBF\xBD.txt";
    EXPECT_EQ(paths, (std::vector<std::string>{"b.txt", replaced, "m.txt", "y.txt", "z.txt"}));
    EXPECT_EQ(entries[1].original_path, std::optional<std::string>("s\xEF\xBF\xBDurce.txt"));
    EXPECT_EQ(entries[1].status, "R ");

    const std::string shuffled = nul_joined({"? d", "? b", "? c", "? a", "? b"});
    std::vector<std::string> sorted;
    for (const auto& entry : git::repository::parse_status_porcelain_v2(shuffled, false)) sorted.push_back(entry.path);
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "b", "c", "d"}));
}

TEST(GitRepositoryStatus, RelativeRootAndDivergence) {
    EXPECT_EQ(git::repository::relative_repository_root("/w/repo", "/w/repo"), ".");
    EXPECT_EQ(git::repository::relative_repository_root("/w/repo/mod/lib", "/w/repo"), "mod/lib");
    EXPECT_EQ(git::repository::relative_repository_root("/w/repo", "/w/repo/sub"), "/w/repo");
}

json::Value status_of(const std::string& root, std::initializer_list<std::pair<std::string, json::Value>> extra = {}) {
    json::Object payload;
    payload.append_new("root", json::Value(root));
    for (const auto& [key, value] : extra) payload.append_new(key, value);
    return core_request("git.status", json::Value(std::move(payload)));
}

std::vector<std::string> changed_paths(const json::Value& data) {
    std::vector<std::string> paths;
    for (const json::Value& change : data.find("changes")->as_array()) paths.push_back(change.find("path")->as_string());
    return paths;
}

TEST(GitRepositoryStatus, OutsideRepositoryAndMissingWorkspace) {
    TempDir outside;
    const json::Value data = data_of(status_of(outside.str()));
    EXPECT_TRUE(data.find("repositoryRoot")->is_null());
    EXPECT_TRUE(data.find("branch")->is_null());
    EXPECT_TRUE(data.find("changes")->as_array().empty());
    EXPECT_EQ(error_message(status_of(outside.str() + "/missing")), "Workspace does not exist");
}

TEST(GitRepositoryStatus, DetachedHeadUpstreamAndNestedRepositories) {
    Repository upstream;
    upstream.commit("a.txt", "a\n", "first");
    Repository clone(Repository::CloneOf{upstream});
    clone.commit("b.txt", "b\n", "ahead one");
    upstream.commit("c.txt", "c\n", "behind one");
    clone.run({"fetch", "-q"});
    json::Value data = data_of(status_of(clone.path()));
    EXPECT_EQ(text_at(data, "/branch"), "main");
    EXPECT_EQ(data.find("ahead")->as_uint(), 1u);
    EXPECT_EQ(data.find("behind")->as_uint(), 1u);
    EXPECT_EQ(text_at(data, "/repositoryRoot"), ".");

    Repository nested(fs::path(clone.path()) / "lib");
    nested.commit("x.txt", "x\n", "nested");
    clone.write("loose.txt", "l\n");
    data = data_of(status_of(clone.path(), {{"repositoryRoots", strings({clone.path() + "/lib", clone.path()})}}));
    EXPECT_EQ(changed_paths(data), (std::vector<std::string>{"loose.txt"}));

    EXPECT_EQ(error_message(status_of(clone.path(), {{"repositoryRoots", strings({clone.path() + "/lib."})}})),
              "Git does not support Windows paths requiring verbatim semantics (trailing dots/spaces, reserved names or device "
              "namespaces)");

    clone.run({"checkout", "-q", "--detach"});
    data = data_of(status_of(clone.path()));
    EXPECT_TRUE(data.find("branch")->is_null());
    EXPECT_EQ(data.find("ahead")->as_uint(), 0u);
}

TEST(GitRepositoryStatus, BranchNamesOfEveryLengthAreReported) {
    // Names past the small-string size of std::string live on the heap.
    for (const std::string& name : std::vector<std::string>{"m", "abcdefghijklmno", "feature/login-page", std::string(200, 'b')}) {
        Repository repository;
        repository.run({"checkout", "-q", "-b", name});
        repository.commit("a.txt", "a\n", "first");
        const json::Value answer = status_of(repository.path());
        ASSERT_TRUE(answer.find("ok")->as_bool()) << name;
        EXPECT_EQ(text_at(data_of(answer), "/branch"), name);
    }
}

TEST(GitRepositoryStatus, SummarisesLargeUntrackedDirectories) {
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    for (int i = 0; i < 101; ++i) repository.write("big/f" + std::to_string(i) + ".txt", "x");
    for (int i = 0; i < 100; ++i) repository.write("small/f" + std::to_string(i) + ".txt", "x");
    const json::Value data = data_of(status_of(repository.path(), {{"summarizeUntrackedDirectories", json::Value(true)}}));
    const auto& changes = data.find("changes")->as_array();
    ASSERT_EQ(changes.size(), 101u);
    EXPECT_EQ(text_at(changes[0], "/path"), "big/");
    EXPECT_EQ(changes[0].find("untrackedFileCount")->as_uint(), 101u);
    EXPECT_EQ(text_at(changes[1], "/path"), "small/f0.txt");
    EXPECT_EQ(changed_paths(data_of(status_of(repository.path()))).size(), 201u);
}

TEST(GitRepositoryStatus, SubmoduleChangesAreReported) {
    Repository library;
    library.commit("lib.txt", "1\n", "lib");
    Repository app;
    app.commit("app.txt", "a\n", "app");
    app.run({"-c", "protocol.file.allow=always", "submodule", "add", "-q", library.path(), "lib"});
    app.run({"commit", "-q", "-m", "add lib"});
    app.write("lib/lib.txt", "changed\n");
    const json::Value data = data_of(status_of(app.path()));
    const auto& changes = data.find("changes")->as_array();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(text_at(changes[0], "/path"), "lib");
    EXPECT_TRUE(changes[0].at_pointer("/submodule/trackedChanges")->as_bool());
    EXPECT_FALSE(changes[0].find("canToggleStaging")->as_bool());
}

// A Git that writes far more to standard error than a pipe holds before its status output.
TEST(GitRepositoryStatus, FullStandardErrorNeverStallsTheStatus) {
    testing_support::TestCore test;
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    repository.write("new.txt", "n\n");
    TempDir scripts;
    const std::string flood = fake_git(scripts, "head -c 1048576 /dev/zero | tr '\\0' e >&2\nexec git \"$@\"");
    test.context.git_policy = policy_with_executable(flood);
    git::wire::GitStatusRequest request;
    request.root = repository.path();
    const auto status = git::repository::status(test.context, request);
    ASSERT_TRUE(status) << status.error().message;
    ASSERT_EQ(status->changes.size(), 1u);
    EXPECT_EQ(status->changes[0].path, "new.txt");
}

}  // namespace
}  // namespace ombly

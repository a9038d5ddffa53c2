// Workspace and repository paths: the verbatim refusal, safe relative paths, pathspec batches
// and input, workspace validation and the repository root command.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/repository/relative_paths.h"
#include "git/repository/workspace_paths.h"
#include "git_repository_fixture.h"

namespace ombly {
namespace {

using namespace git_test;

TEST(GitRepositoryPaths, VerbatimRefusalFollowsWindowsRules) {
    struct Case {
        std::string path;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"C:\\work\\repo", false},          {"\\\\?\\C:\\work\\repo", false},  {"\\\\?\\UNC\\server\\share\\repo", false},
        {"\\\\?\\unc\\server\\share", false}, {"\\\\?\\Volume{x}\\repo", true}, {"\\\\.\\pipe\\x", true},
        {"C:\\work\\repo.", true},          {"C:\\work\\repo \\x", true},      {"C:\\work\\...", true},
        {"C:\\work\\.\\repo", false},       {"C:\\work\\..\\repo", false},     {"\\\\?\\C:\\work\\..\\repo", true},
        {"C:\\work\\nul", true},            {"C:\\work\\Con.txt", true},       {"C:\\work\\com1.log", true},
        {"C:\\work\\LPT9", true},           {"C:\\work\\COM\xC2\xB2", true},   {"C:\\work\\COM0", false},
        {"C:\\work\\COM", false},           {"C:\\work\\COM10", false},        {"C:\\work\\console", false},
        {"\\\\server\\con\\x", true},       {"/tmp/work/repo", false},
    };
    for (const Case& c : cases) {
        const auto refused = git::repository::reject_verbatim_path(c.path);
        EXPECT_EQ(refused.has_value(), c.refused) << c.path;
        if (refused) {
            EXPECT_EQ(refused->message, git::repository::kVerbatimRefusal);
        }
    }
}

TEST(GitRepositoryPaths, SafeRelativePathRule) {
    for (const char* accepted : {"src/Main.java", "src\\Main.java", "./a", "a//b", "dir/", "...", "a..b", "-rf"}) {
        EXPECT_TRUE(git::repository::is_safe_relative_path(accepted)) << accepted;
    }
    for (const char* refused : {"", "/etc/x", "\\\\server\\share\\x", "..", "../x", "a/../b", "a\\..\\b", "a/..", "C:x", "C:\\x", "file.txt:stream"}) {
        EXPECT_FALSE(git::repository::is_safe_relative_path(refused)) << refused;
    }
    const std::vector<std::string> empty;
    EXPECT_EQ(git::repository::require_safe_paths(empty).error().message, "Git operation contains an invalid path");
    const std::vector<std::string> mixed = {"a", "../b"};
    EXPECT_FALSE(git::repository::require_safe_paths(mixed).error().details.has_value());
}

TEST(GitRepositoryPaths, PathspecBatchesAndInput) {
    const auto sizes = [](std::vector<std::size_t> lengths) {
        std::vector<std::string> paths;
        for (std::size_t length : lengths) paths.emplace_back(length, 'x');
        std::vector<std::size_t> batch_sizes;
        for (const auto batch : git::repository::batch_pathspecs(paths)) batch_sizes.push_back(batch.size());
        return batch_sizes;
    };
    EXPECT_EQ(sizes({10000, 6384}), (std::vector<std::size_t>{2}));
    EXPECT_EQ(sizes({10000, 6385}), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(sizes({20000}), (std::vector<std::size_t>{1}));
    EXPECT_EQ(sizes({6000, 6000, 6000}), (std::vector<std::size_t>{2, 1}));
    EXPECT_TRUE(sizes({}).empty());
    const std::vector<std::string> paths = {"a", "b c"};
    EXPECT_EQ(git::repository::encode_pathspec_input(paths), std::string("a\0b c\0", 6));
}

TEST(GitRepositoryPaths, WorkspaceValidationAndRepositoryRoot) {
    testing_support::TestCore test;
    TempDir outside;
    std::ofstream(outside.path() / "file.txt") << "x";
    for (const std::string& root : {outside.str() + "/missing", outside.str() + "/file.txt", std::string()}) {
        const auto refused = git::repository::validate_workspace(test.context, root);
        ASSERT_FALSE(refused) << root;
        EXPECT_EQ(refused.error().message, "Workspace does not exist");
        EXPECT_EQ(refused.error().code, CoreErrorCode::WorkspaceNotFound);
    }
    EXPECT_TRUE(data_of(core_request("git.repositoryRoot", object({{"root", json::Value(outside.str())}}))).is_null());

    Repository repository;
    fs::create_directories(fs::path(repository.path()) / "sub");
    const json::Value root = data_of(core_request("git.repositoryRoot", object({{"root", json::Value(repository.path() + "/sub")}})));
    EXPECT_EQ(root.as_string(), fs::canonical(repository.path()).string());
    EXPECT_EQ(error_message(core_request("git.repositoryRoot", object({}))), "Invalid Git repository root request");
}

}  // namespace
}  // namespace ombly

// Translation of the page's platform Git methods into core commands and payloads.
#include <gtest/gtest.h>

#include "host/platform_command_table.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly::desktop {
namespace {

struct Case {
    const char* method;
    const char* args;
    const char* command;  // empty: the translation fails
    const char* expected; // the payload, or the failure message
};

std::string describe(const Case& c) { return std::string(c.method) + " " + c.args; }

void check(const Case& c) {
    auto translated = translate_platform_command(c.method, json::parse(c.args).value());
    if (std::string(c.command).empty()) {
        ASSERT_FALSE(translated) << describe(c);
        EXPECT_EQ(translated.error(), c.expected) << describe(c);
        return;
    }
    ASSERT_TRUE(translated) << describe(c) << ": " << translated.error();
    EXPECT_EQ(translated->command, c.command) << describe(c);
    EXPECT_EQ(json::write(json::Value(translated->payload)).value(), c.expected) << describe(c);
}

TEST(PlatformCommandTable, PreparesThePayloadAndPassesDottedNamesThrough) {
    const Case cases[] = {
        {"git.status", R"({"repoPath":"/r","operationId":"x"})", "git.status", R"({"root":"/r"})"},
        {"workspace.repositories", R"({"operationId":"x"})", "workspace.repositories", R"({"operationId":"x"})"},
        {"git_status", "[1]", "git.status", "{}"},
        {"git_status", "null", "git.status", "{}"},
        {"git_status", R"({"root":"/a","repoPath":"/b"})", "git.status", R"({"root":"/b"})"},
        {"git_something", "{}", "", "Windows platform command is not implemented: git_something"},
        {"", "{}", "", "Windows platform command is not implemented: "},
        {"git_blame_file", R"({"filePath":"a","content":"x"})", "git.blame", R"({"path":"a"})"},
        {"git_discover_workspace_repos", R"({"workspacePath":"/w"})", "workspace.repositories", R"({"root":"/w"})"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlatformCommandTable, NormalisesReferences) {
    const Case cases[] = {
        {"git_merge", R"({"branchName":"feature"})", "git.write", R"({"reference":"refs/heads/feature","operation":"merge"})"},
        {"git_merge", R"({"branchName":"refs/heads/feature"})", "git.write",
         R"({"reference":"refs/heads/feature","operation":"merge"})"},
        {"git_merge", R"({"branchName":"x","reference":"   "})", "", "Windows platform command requires reference"},
        {"git_merge", R"({"branchName":"x","reference":"r","gitReference":{"a":1}})", "git.write",
         R"({"gitReference":{"a":1},"operation":"merge"})"},
        {"git_merge", "{}", "", "Windows platform command requires branchName"},
        {"git_checkout", R"({"reference":"refs/remotes/origin/main"})", "git.write",
         R"({"reference":"refs/remotes/origin/main","operation":"checkout","referenceKind":"remote"})"},
        {"git_checkout", R"({"reference":"refs/tags/release-1"})", "git.write",
         R"({"reference":"refs/tags/release-1","operation":"checkout","referenceKind":"tag"})"},
        {"git_checkout", R"({"branchName":"main"})", "git.write",
         R"({"reference":"refs/heads/main","operation":"checkout","referenceKind":"local"})"},
        {"git_checkout", R"({"branchName":"main","referenceKind":"remote"})", "git.write",
         R"({"referenceKind":"remote","reference":"refs/heads/main","operation":"checkout"})"},
        {"git_create_branch", R"({"branchName":"topic","fromBranch":"main"})", "git.write",
         R"({"name":"topic","reference":"refs/heads/main","operation":"createBranch"})"},
        {"git_create_branch", R"({"branchName":"topic","fromBranch":""})", "git.write",
         R"({"name":"topic","reference":"HEAD","operation":"createBranch"})"},
        {"git_create_branch", R"({"branchName":"topic"})", "git.write",
         R"({"name":"topic","operation":"createBranch","reference":"HEAD"})"},
        {"git_create_branch", R"({"branchName":"topic","fromBranch":"main","gitReference":1})", "git.write",
         R"({"gitReference":1,"name":"topic","operation":"createBranch"})"},
        {"git_delete_branch", R"({"branchName":" main "})", "git.write",
         R"({"reference":"refs/heads/ main ","operation":"deleteBranch"})"},
        {"git_delete_branch", R"({"branchName":"   "})", "", "Windows platform command requires branchName"},
        {"git_working_tree_ref_diff", "{}", "", "Windows platform command requires reference"},
        {"git_add", R"({"filePath":"a.txt","operation":"x"})", "git.write", R"({"operation":"stage","paths":["a.txt"]})"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlatformCommandTable, StashesDiffsAndClones) {
    const Case cases[] = {
        {"git_pop_stash", R"({"stashIndex":2})", "git.write", R"({"reference":"stash@{2}","operation":"stashPop"})"},
        {"git_pop_stash", R"({"stashIndex":-1})", "git.write", R"({"reference":"stash@{0}","operation":"stashPop"})"},
        {"git_pop_stash", R"({"stashIndex":1.5})", "git.write", R"({"reference":"stash@{0}","operation":"stashPop"})"},
        {"git_pop_stash", R"({"stashIndex":3,"stashOid":"abc"})", "git.write",
         R"({"reference":"abc","operation":"stashPop"})"},
        {"git_ref_diff", R"({"baseRef":null,"targetRef":"abc"})", "git.diff",
         R"({"reference":"abc","emptyTreeBase":true,"pathspecs":["."]})"},
        {"git_ref_diff", R"({"baseRef":"main","targetRef":"feature"})", "git.diff",
         R"({"reference":"main..feature","pathspecs":["."]})"},
        {"git_ref_diff", R"({"targetRef":"abc"})", "", "Windows platform command requires baseRef"},
        {"git_ref_diff", R"({"gitReference":{}})", "git.diff", R"({"gitReference":{},"pathspecs":["."]})"},
        {"git_diff_file", R"({"filePaths":["a"],"filePath":"b"})", "git.diff", R"({"pathspecs":["a"]})"},
        {"git_diff_file", "{}", "git.diff", R"({"pathspecs":["."]})"},
        {"git_clone", R"({"repositoryUrl":"u","destinationPath":"C:\\work\\demo"})", "git.write",
         R"({"root":"C:\\work","operation":"clone","remote":"u","destination":"demo"})"},
        {"git_clone", R"({"repositoryUrl":"u","destinationPath":"C:\\"})", "",
         "Clone destination requires a parent directory"},
        {"git_clone", R"({"repositoryUrl":"u","destinationPath":"C:\\work\\.."})", "",
         "Clone destination requires a directory name"},
        {"git_clone", R"({"repositoryUrl":"u","destinationPath":"demo"})", "git.write",
         R"({"root":"","operation":"clone","remote":"u","destination":"demo"})"},
        {"git_clone", R"({"destinationPath":"demo"})", "", "Windows platform command requires repositoryUrl"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlatformCommandTable, TrimsUnicodeSpace) {
    EXPECT_EQ(trim_unicode_space("\u00a0 a b\u3000\n"), "a b");
    EXPECT_TRUE(is_blank_string(json::Value("\u2003\t")));
    EXPECT_FALSE(is_blank_string(json::Value(3)));
}

}  // namespace
}  // namespace ombly::desktop

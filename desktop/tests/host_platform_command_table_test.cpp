// Translation of the page's platform Git methods into core commands and payloads.
#include <gtest/gtest.h>

#include "base/text/trim.h"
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
    auto args = json::parse(c.args);
    ASSERT_TRUE(args) << describe(c);
    auto translated = translate_platform_command(c.method, *args);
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

TEST(PlatformCommandTable, GitCommandLines) {
    const Case cases[] = {
        {"git_push_tag", R"({"name":"release-2","remote":"origin","repoPath":"/r"})", "git.command",
         R"({"root":"/r","arguments":["push","--","origin","refs/tags/release-2"]})"},
        {"git_push_tag", R"({"name":"release-2"})", "", "Windows platform command requires remote"},
        {"git_delete_remote_tag", "{}", "", "Windows platform command requires name"},
        {"git_create_tag", R"({"name":"rel","lightweight":true,"signed":true})", "",
         "Lightweight tags cannot include a message or signature"},
        {"git_create_tag", R"({"name":"rel","lightweight":true})", "git.command",
         R"({"arguments":["tag","--no-sign","--","rel"]})"},
        {"git_create_tag", R"({"name":"rel","message":"Release","commit":"abc123"})", "git.command",
         R"({"arguments":["tag","-a","-m","Release","--","rel","abc123"]})"},
        {"git_create_tag", R"({"name":"rel","commit":7,"lightweight":"true","signed":true})", "git.command",
         R"({"arguments":["tag","-s","--","rel"]})"},
        {"git_add_worktree", R"({"path":"C:\\wt","branch":"topic","createBranch":true})", "git.command",
         R"({"arguments":["worktree","add","-b","topic","--","C:\\wt"]})"},
        {"git_add_worktree", R"({"path":"C:\\wt","branch":"topic","createBranch":false})", "git.command",
         R"({"arguments":["worktree","add","--","C:\\wt","topic"]})"},
        {"git_add_worktree", R"({"path":"C:\\wt","createBranch":true})", "", "Creating a worktree branch requires branch"},
        {"git_remove_remote", R"({"name":"-x","arguments":["evil"]})", "git.command",
         R"({"arguments":["remote","remove","--","-x"]})"},
        {"git_reset_all", "{}", "git.command", R"({"arguments":["reset","HEAD"]})"},
    };
    for (const Case& c : cases) check(c);
    auto tags = translate_platform_command("git_get_tags", json::Value(json::Object{}));
    EXPECT_EQ(tags->payload.find("arguments")->as_array()[2].as_string().size(), 107u);
}

TEST(PlatformCommandTable, HunkPatches) {
    const Case cases[] = {
        {"git_stage_hunk",
         R"({"hunk":{"file_path":"src/App.java","lines":[{"line_type":"header","content":"@@ -1,2 +1,2 @@"},)"
         R"({"line_type":"context","content":"a"},{"line_type":"removed","content":"b"},{"line_type":"added","content":"c"},)"
         R"(3,null,{"line_type":"Added"}]}})",
         "git.apply",
         R"({"patch":"diff --git a/src/App.java b/src/App.java\n--- a/src/App.java\n+++ b/src/App.java\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n \n \n \n","mode":"stage"})"},
        {"git_discard_hunk", R"({"hunk":{"rawPatch":"raw"}})", "git.apply",
         R"({"patch":"raw","unidiffZero":true,"mode":"discard"})"},
        {"git_unstage_hunk", R"({"hunk":{"file_path":"a","lines":[]}})", "git.apply",
         R"({"patch":"diff --git a/a b/a\n--- a/a\n+++ b/a\n","mode":"unstage"})"},
        {"git_discard_hunk", "{}", "", "Hunk payload is required"},
        {"git_stage_hunk", R"({"hunk":{"rawPatch":""}})", "", "Hunk requires file_path"},
        {"git_stage_hunk", R"({"hunk":"text"})", "", "Hunk requires file_path"},
        {"git_stage_hunk", R"({"hunk":{"file_path":"a","lines":{}}})", "", "Hunk requires lines"},
    };
    for (const Case& c : cases) check(c);
}

TEST(PlatformCommandTable, TrimsUnicodeSpace) {
    EXPECT_EQ(text::trim_unicode_white_space("\u00a0 a b\u3000\n"), "a b");
    EXPECT_TRUE(is_blank_string(json::Value("\u2003\t")));
    EXPECT_FALSE(is_blank_string(json::Value(3)));
}

}  // namespace
}  // namespace ombly::desktop

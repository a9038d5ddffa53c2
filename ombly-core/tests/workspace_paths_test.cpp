#include <gtest/gtest.h>

#include "core_fixture.h"
#include "workspace/file_name_order.h"
#include "workspace/hidden_entries.h"
#include "workspace/paths.h"
#include "workspace/text_match.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::ScratchWorkspace;

TEST(WorkspaceRoot, CanonicalisesAndReportsMissingOrFileRoots) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.mkdir("real/sub");
    ws.symlink(ws.path("real"), "alias");
    ws.write("file.txt", "x");
    for (const std::string& form : {ws.path("real/"), ws.path("real/sub/.."), ws.path("alias")}) {
        EXPECT_EQ(files::canonical_workspace_root(test.context, form).value(), ws.path("real")) << form;
    }
    EXPECT_EQ(files::canonical_workspace_root(test.context, ws.path("nope")).error().message,
              "Workspace does not exist");
    EXPECT_EQ(files::canonical_workspace_root(test.context, ws.path("file.txt")).error().message,
              "Workspace root must be a directory");
}

TEST(RelativePaths, HaveOneTextForm) {
    EXPECT_EQ(files::relative_path_string("/w", "/w"), "");
    EXPECT_EQ(files::relative_path_string("/w/a/b.txt", "/w"), "a/b.txt");
    EXPECT_EQ(files::relative_path_string("/elsewhere/x/", "/w"), "elsewhere/x");
    EXPECT_FALSE(files::path_starts_with("/w2/a", "/w"));
    for (const char* refused : {"", "/a", "\\a", "C:\\a", "a:b", "a/../b", "a\\..\\b"}) {
        EXPECT_EQ(files::normalize_request_path(refused).error().message, "Path must be relative to the workspace")
            << refused;
    }
    EXPECT_EQ(files::normalize_request_path("dir\\sub\\").value(), "dir/sub");
}

TEST(RelativePaths, ResolveMissingTailsAndRefuseLinksOut) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ScratchWorkspace outside;
    ws.mkdir("a");
    ws.symlink(outside.root(), "out");
    EXPECT_EQ(files::resolve_in_workspace(test.context, ws.root(), "a/b/c.txt").value(), ws.path("a/b/c.txt"));
    EXPECT_FALSE(files::resolve_in_workspace(test.context, ws.root(), "out/x.txt").has_value());
    EXPECT_EQ(files::resolve_in_workspace(test.context, ws.root(), "").value(), ws.root());
}

TEST(NestedWorktrees, AreRecognisedOnlyThroughAWorktreesGitdir) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.mkdir(".git/worktrees/wt");
    ws.write("wt/.git", "gitdir: " + ws.path(".git/worktrees/wt") + "\n");
    ws.write("module/.git", "gitdir: " + ws.path(".git/modules/module") + "\n");
    ws.mkdir("plain/.git");
    ws.write("big/.git", "gitdir: " + ws.path(".git/worktrees/wt") + std::string(4097, ' '));
    EXPECT_TRUE(files::is_nested_git_worktree(test.context, ws.path("wt")));
    EXPECT_FALSE(files::is_nested_git_worktree(test.context, ws.path("module")));
    EXPECT_FALSE(files::is_nested_git_worktree(test.context, ws.path("plain")));
    EXPECT_FALSE(files::is_nested_git_worktree(test.context, ws.path("big")));
    EXPECT_TRUE(files::is_inside_nested_worktree(test.context, ws.root(), "wt/src/a.txt"));
    EXPECT_FALSE(files::is_inside_nested_worktree(test.context, ws.root(), "wt"));
}

TEST(TextHelpers, WildcardsScopesListsAndLines) {
    struct Case {
        const char* pattern;
        const char* candidate;
        bool expected;
    };
    for (const Case& c : std::initializer_list<Case>{{"*.JAVA", "a.java", true},
                                                      {"?.txt", "ab.txt", false},
                                                      {"*", "", true},
                                                      {"src*x", "src/a/x", true},
                                                      {"*.java", "a.javax", false},
                                                      {"ÄB*", "äbc", true}}) {
        EXPECT_EQ(files::wildcard_match(c.pattern, c.candidate), c.expected) << c.pattern << " " << c.candidate;
    }
    EXPECT_TRUE(files::path_in_scope({"SRC"}, "src/a.txt"));
    EXPECT_FALSE(files::path_in_scope({"src"}, "src2/a.txt"));
    EXPECT_TRUE(files::path_in_scope({"."}, "x"));
    EXPECT_TRUE(files::path_in_scope({}, "x"));
    EXPECT_EQ(files::split_comma_list(" a , ,b,\u3000c ,"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(files::line_at_offset("one\n  two  \nthree", 5), "two");
    EXPECT_EQ(files::line_at_offset("one\ntwo", 3), "one");
    EXPECT_EQ(files::line_at_offset("one\n", 99), "");
}

TEST(HiddenEntries, BuildTheFilterWithNegations) {
    const files::HiddenEntryFilter plain = files::resolve_hidden_entries({}, {});
    EXPECT_EQ(plain.directory_names.size(), 19u);
    EXPECT_EQ(plain.file_patterns, (std::vector<std::string>{".DS_Store", "*.pyc"}));
    EXPECT_EQ(files::resolve_hidden_entries({"BUILD", " build ", "Out"}, {}).directory_names.size(), 20u);
    const auto negated = files::resolve_hidden_entries({}, {"!target", "!**/dist/", "! *.pyc"});
    EXPECT_EQ(std::count(negated.directory_names.begin(), negated.directory_names.end(), "target"), 0);
    EXPECT_EQ(std::count(negated.directory_names.begin(), negated.directory_names.end(), "dist"), 0);
    EXPECT_EQ(negated.file_patterns, (std::vector<std::string>{".DS_Store"}));
}

TEST(HiddenEntries, HidePathsByComponentAndPattern) {
    const auto filter = files::resolve_hidden_entries({}, {"logs/", "*.log"});
    const auto deep = files::resolve_hidden_entries({}, {"**/logs/"});
    EXPECT_TRUE(search_index::matches_patterns(filter, "src/build", false));  // a file named like a hidden directory
    EXPECT_TRUE(search_index::matches_patterns(filter, "logs", true));
    EXPECT_TRUE(search_index::matches_patterns(filter, "logs/a.txt", false));
    EXPECT_FALSE(search_index::matches_patterns(filter, "src/logs", true));
    EXPECT_TRUE(search_index::matches_patterns(deep, "src/logs", true));
    EXPECT_TRUE(search_index::matches_patterns(filter, "a/b/x.LOG", false));
    EXPECT_FALSE(search_index::matches_patterns(filter, "a/x.log", true));
    EXPECT_FALSE(files::is_path_relevant("a/Node_Modules/x", {}));
    EXPECT_FALSE(files::is_path_relevant("a\\.git\\x", {}));
    EXPECT_TRUE(files::is_path_relevant("src/main/A.java", {}));
    EXPECT_TRUE(files::is_path_relevant("a/node_modules/x", {"!node_modules"}));
    EXPECT_EQ(files::without_generated_directory_names({"node_modules", "Node_modules", ".git"}, true),
              (std::vector<std::string>{"Node_modules", ".git"}));
}

std::vector<std::string> sorted_names(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return file_name_order::compare_file_names(file_name_order::to_utf16_or_empty(a),
                                                   file_name_order::to_utf16_or_empty(b)) < 0;
    });
    return names;
}

TEST(FileNameOrder, SortsNaturally) {
    const std::vector<std::vector<std::string>> orders{
        {"file2", "file10", "file010"}, {"file7", "file07", "file007"}, {"apple", "Banana", "cherry"},
        {"Readme", "readme"},           {"a.b", "a b", "a0", "a-b", "a_b", "ab"}, {"x", "x1"},
        {"a5", "a 5", "a 7"},           {"a ", "a5"},  {"i", "\xc4\xb0"},  {"SS", "\xc3\x9f"}};
    for (const auto& order : orders) {
        std::vector<std::string> reversed(order.rbegin(), order.rend());
        EXPECT_EQ(sorted_names(reversed), order);
    }
    EXPECT_EQ(file_name_order::compare_file_names(u"", u""), std::weak_ordering::equivalent);
}

}  // namespace
}  // namespace ombly

// Line history: hunk headers, the snapshot mapping and the command against real histories
// (an edited snapshot, a rename, a merge, an unborn repository).
#include <gtest/gtest.h>

#include "git/repository/line_history.h"
#include "git/repository/line_mapping.h"
#include "git/repository/scratch_directory.h"

#include "git_repository_fixture.h"
#include "platform/files/file_status.h"

namespace ombly {
namespace {

using namespace git_test;

TEST(GitRepositoryLineHistory, HunkHeaders) {
    EXPECT_EQ(git::repository::parse_hunk_header("@@ -3 +3 @@"), (git::repository::HunkHeader{3, 1, 3, 1}));
    EXPECT_EQ(git::repository::parse_hunk_header("@@ -0,0 +1,2 @@ section"), (git::repository::HunkHeader{0, 0, 1, 2}));
    for (const char* refused : {"@@ -3+3 @@", "@@ -3 +3", "@@ -3, +3 @@", "@@ -3,1,2 +3 @@", "@@ -x +3 @@", "@@ - +3 @@"}) {
        EXPECT_FALSE(git::repository::parse_hunk_header(refused)) << refused;
    }
    EXPECT_EQ(git::repository::normalize_line_endings("a\r\nb\rc"), "a\nb\nc");
}

TEST(GitRepositoryLineHistory, SnapshotMapping) {
    using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    auto inserted = git::repository::map_snapshot_lines(6, {{2, 0, 3, 1}});
    EXPECT_EQ(inserted.mapped, (Pairs{{1, 1}, {2, 2}, {4, 3}, {5, 4}, {6, 5}}));
    EXPECT_EQ(inserted.changed, (std::vector<std::pair<std::uint64_t, bool>>{{3, true}}));
    EXPECT_EQ(git::repository::map_snapshot_lines(4, {{3, 1, 2, 0}}).mapped, (Pairs{{1, 1}, {2, 2}, {3, 4}, {4, 5}}));
    const auto replaced = git::repository::map_snapshot_lines(6, {{3, 2, 3, 3}});
    EXPECT_EQ(replaced.changed.size(), 3u);
    EXPECT_FALSE(replaced.changed[0].second);
    EXPECT_EQ(replaced.mapped.back(), (std::pair<std::uint64_t, std::uint64_t>{6, 5}));
}

json::Value line_history(const std::string& root, const std::string& path, const std::string& content, std::uint64_t start,
                         std::uint64_t end) {
    return core_request("git.lineHistory", object({{"root", json::Value(root)},
                                                   {"path", json::Value(path)},
                                                   {"content", json::Value(content)},
                                                   {"startLine", json::Value(start)},
                                                   {"endLine", json::Value(end)}}));
}

TEST(GitRepositoryLineHistory, FollowsLinesOfTheEditedSnapshot) {
    Repository repository;
    repository.commit("old.txt", "one\ntwo\nthree\n", "create");
    repository.run({"mv", "old.txt", "f.txt"});
    repository.run({"commit", "-q", "-m", "rename"});
    repository.commit("f.txt", "one\nTWO\nthree\n", "edit two");
    const json::Value data = data_of(line_history(repository.path(), "f.txt", "one\r\ninserted\r\nTWO\r\nthree\r\n", 2, 5));
    EXPECT_EQ(text_at(data, "/baseCommit"), repository.head());
    const auto& unmapped = data.find("unmappedLines")->as_array();
    ASSERT_EQ(unmapped.size(), 2u);
    EXPECT_EQ(unmapped[0].find("line")->as_uint(), 2u);
    EXPECT_EQ(text_at(unmapped[0], "/kind"), "new");
    EXPECT_EQ(unmapped[1].find("line")->as_uint(), 5u);
    std::vector<std::string> subjects;
    for (const json::Value& commit : data.find("commits")->as_array()) subjects.push_back(text_at(commit, "/subject"));
    EXPECT_EQ(subjects, (std::vector<std::string>{"edit two", "create"}));
    EXPECT_EQ(text_at(data, "/commits/1/pathAtCommit"), "old.txt");
    EXPECT_EQ(text_at(data, "/commits/1/compareBase"), "");

    EXPECT_EQ(error_message(line_history(repository.path(), "../f.txt", "x", 1, 1)), "Git line history contains an invalid path");
    EXPECT_EQ(error_message(line_history(repository.path(), "f.txt", "x", 0, 1)), "Git line history requires an ascending one-based line range");
    EXPECT_EQ(error_message(line_history(repository.path(), "f.txt", "x\n", 1, 3)), "Git line history range exceeds the snapshot");
    const json::Value fresh = data_of(line_history(repository.path(), "brand-new.txt", "", 1, 1));
    EXPECT_EQ(text_at(fresh, "/unmappedLines/0/kind"), "new");
    EXPECT_TRUE(fresh.find("commits")->as_array().empty());
}

TEST(GitRepositoryLineHistory, MergesAndUnbornRepositories) {
    Repository repository;
    repository.commit("f.txt", "a\nb\nc\n", "base");
    repository.run({"checkout", "-q", "-b", "side"});
    repository.commit("f.txt", "a\nB\nc\n", "side edit");
    repository.run({"checkout", "-q", "main"});
    repository.commit("g.txt", "g\n", "other file");
    repository.run({"merge", "-q", "--no-ff", "-m", "merge side", "side"});
    const json::Value data = data_of(line_history(repository.path(), "f.txt", "a\nB\nc\n", 2, 2));
    const auto& commits = data.find("commits")->as_array();
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(text_at(commits[0], "/kind"), "merge-first-parent");
    EXPECT_EQ(commits[0].at_pointer("/relevantRanges/0/newStart")->as_uint(), 2u);
    EXPECT_FALSE(data.find("truncated")->as_bool());

    Repository unborn;
    const json::Value empty = data_of(line_history(unborn.path(), "f.txt", "a\nb\n", 1, 2));
    EXPECT_EQ(text_at(empty, "/baseCommit"), "");
    EXPECT_EQ(empty.find("unmappedLines")->as_array().size(), 2u);
}

TEST(GitRepositoryLineHistory, ScratchFoldersArePrivateAndRemoved) {
    diagnostics::core_events::EventBuffer events;
    auto scratch = git::repository::ScratchDirectory::create(events, "ombly-line-history");
    ASSERT_TRUE(scratch);
    const std::string path = scratch->path();
    const auto info = platform::files::file_status(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->permissions & 0777, 0700u);
    auto second = git::repository::ScratchDirectory::create(events, "ombly-line-history");
    ASSERT_TRUE(second);
    EXPECT_NE(second->path(), path);
    std::ofstream(path + "/inside.txt") << "x";
    { git::repository::ScratchDirectory moved(std::move(*scratch)); }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace ombly

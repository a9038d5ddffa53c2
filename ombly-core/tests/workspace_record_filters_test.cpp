#include <gtest/gtest.h>

#include "core_fixture.h"
#include "workspace/listing_filters.h"
#include "workspace/record_filters.h"
#include "workspace/workspace_fs.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

template <typename Filter>
auto collect(Filter filter) {
    std::vector<std::decay_t<decltype(*filter.next())>> out;
    while (auto item = filter.next()) out.push_back(*item);
    return out;
}

TEST(RecordFilters, PickGitlinksUnmergedPathsAndPaths) {
    using namespace std::string_literals;
    const std::string listing = "160000 abc 0\tsub\0"s + "100644 def 1\tconflict\0"s +
                                "100644 123 0\tplain\twith tab\0"s + "160000 abc 2\tsub2\0"s + "no tab\0"s;
    EXPECT_EQ(collect(git_records::Gitlinks(listing)),
              (std::vector<std::pair<std::string, std::string>>{{"sub", "abc"}}));
    EXPECT_EQ(collect(git_records::UnmergedPaths(listing)), (std::vector<std::string>{"conflict", "sub2"}));
    EXPECT_EQ(collect(git_records::PathsAfterTab(listing)),
              (std::vector<std::string_view>{"sub", "conflict", "plain\twith tab", "sub2"}));
}

TEST(RecordFilters, ReadVersionNumbers) {
    EXPECT_EQ(collect(version_text::Numbers("1.x.3")), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(collect(version_text::Numbers("+2.-1.07")), (std::vector<std::uint64_t>{2, 7}));
    EXPECT_EQ(collect(version_text::Numbers("v1.2")), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(collect(version_text::Numbers("18446744073709551616.+")), (std::vector<std::uint64_t>{}));
}

TEST(ListingFilters, KeepWhatEachCallerNeeds) {
    testing_support::TestCore test;
    testing_support::ScratchWorkspace ws;
    ws.write("f.txt", "x");
    ws.mkdir("d");
    ws.symlink(ws.path("d"), "link");
    ws.write("bad\xff", "x");
    auto listing = workspace_fs::read_dir(test.context, ws.root());
    ASSERT_TRUE(listing);
    auto both = files::files_and_directories(*listing);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both.size(), 3u);  // f.txt, d and the badly named file (kept as a path)
    auto names = files::file_names(*listing);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"f.txt", "link"}));
    auto entries = files::plugin_vcs_entries(ws.root());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].name, "f.txt");
    EXPECT_TRUE(entries[2].is_symlink);
    EXPECT_TRUE(entries[2].directory_attribute);
}

TEST(ListingFilters, MakeConfiguredPathsSafe) {
    EXPECT_EQ(files::next_safe_relative_path("src/main"), "src/main");
    EXPECT_EQ(files::next_safe_relative_path("./src/main"), "src/main");
    for (const char* refused : {"../src", "/src", "C:\\src", "C:src", "", ".", "./."}) {
        EXPECT_FALSE(files::next_safe_relative_path(refused)) << refused;
    }
    EXPECT_FALSE(files::next_safe_relative_path(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace ombly

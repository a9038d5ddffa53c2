// The filtering walks used by other areas' handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "git/iteration_helpers.h"
#include "git_test_support.h"
#include "json/reader.h"

namespace ombly {
namespace {

json::Array array_of(std::string_view text) { return json::parse(text, {})->as_array(); }

template <typename Walk>
auto collect(Walk walk) {
    std::vector<std::decay_t<decltype(*walk.next())>> out;
    while (auto item = walk.next()) out.push_back(*item);
    return out;
}

TEST(IterationHelpers, OutputTextParts) {
    const json::Array items = array_of(
        R"([{"content":[{"type":"output_text","text":"a"},{"type":"refusal","text":"r"},{"type":"Output_text","text":"x"},{"type":"output_text","text":1}]},)"
        R"({"content":"none"},{"content":[{"type":"output_text","text":"b"}]}])");
    EXPECT_EQ(collect(ai_reply::OutputTextParts(items)), (std::vector<std::string_view>{"a", "b"}));
    const json::Array blocks = array_of(R"([{"type":"text","text":"t"},{"type":"tool_use"},{"type":"text","text":null}])");
    EXPECT_EQ(collect(ai_reply::TextBlocks(blocks)), (std::vector<std::string_view>{"t"}));
}

TEST(IterationHelpers, MavenExtensionEntries) {
    const json::Array entries = array_of(
        R"([{"id":"a","cwd":"m","extensions":{"maven":"x"}},{"id":"b","extensions":{"maven":true}},)"
        R"({"id":"c","extensions":{"maven":"y"}},{"extensions":{"maven":"z"}}])");
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(collect(run_config::MavenExtensionEntries(entries)), (std::vector<Pair>{{"a", "m"}, {"c", "."}}));
}

TEST(IterationHelpers, DigitRuns) {
    EXPECT_EQ(collect(version_numbers::DigitRuns("17.0.2")), (std::vector<std::uint32_t>{17, 0, 2}));
    EXPECT_EQ(collect(version_numbers::DigitRuns("1.8.0_392")), (std::vector<std::uint32_t>{1, 8, 0, 392}));
    EXPECT_EQ(collect(version_numbers::DigitRuns("4294967296.4294967295")), (std::vector<std::uint32_t>{4294967295u}));
}

TEST(IterationHelpers, SubdirectoryNamesSkipLinksAndFiles) {
    git_test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "one");
    std::filesystem::create_directories(dir.path() / "two");
    std::filesystem::create_directory_symlink(dir.path() / "one", dir.path() / "link");
    std::ofstream(dir.path() / "file") << "x";
    auto names = collect(workspace_walk::SubdirectoryNames(dir.path()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace ombly

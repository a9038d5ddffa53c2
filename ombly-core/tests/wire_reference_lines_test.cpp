#include <gtest/gtest.h>

#include <string>

#include "git/reference_lines.h"
#include "json/writer.h"

namespace ombly::git {
namespace {

std::string line(std::string_view name, std::string_view short_name, std::string_view head = " ",
                 std::string_view upstream = "", std::string_view track = "", std::string_view type = "commit",
                 std::string_view peeled = "") {
    std::string text;
    for (std::string_view field : {name, short_name, head, upstream, std::string_view(""), track, type, peeled}) {
        if (!text.empty() || field.data() != name.data()) text.push_back('\t');
        text.append(field);
    }
    return text;
}

TEST(ReferenceLines, DropsShortSymbolicAndForeignReferences) {
    EXPECT_FALSE(decode_reference_line(""));
    EXPECT_FALSE(decode_reference_line("refs/heads/a\ta\t \t\t\t\tcommit"));  // seven fields
    EXPECT_FALSE(decode_reference_line(line("refs/remotes/origin/HEAD", "origin/HEAD")));
    EXPECT_FALSE(decode_reference_line(line("refs/stash", "stash")));
    EXPECT_FALSE(decode_reference_line(line("refs/notes/commits", "notes/commits")));
}

TEST(ReferenceLines, ClassifiesByPrefixAndKeepsTheRest) {
    auto local = decode_reference_line(line("refs/heads/feature/x", "feature/x", "*"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->kind, "local");
    EXPECT_EQ(local->short_name, "feature/x");
    EXPECT_EQ(local->full_name, "refs/heads/feature/x");
    EXPECT_TRUE(local->is_current);
    EXPECT_TRUE(local->peels_to_commit);
    EXPECT_FALSE(local->upstream_short_name);

    auto remote = decode_reference_line(line("refs/remotes/origin/main", "origin/main", " ", "x", "ahead 3"));
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->kind, "remote");
    EXPECT_EQ(remote->short_name, "origin/main");
    EXPECT_FALSE(remote->is_current);
    EXPECT_EQ(remote->ahead, 0u);

    auto extra = decode_reference_line(line("refs/tags/v1", "v1") + "\tmore");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->kind, "tag");
}

TEST(ReferenceLines, ReadsTrackingCountsOnlyForLocalBranchesWithUpstream) {
    struct Case {
        std::string_view track;
        std::uint64_t ahead;
        std::uint64_t behind;
    };
    const Case cases[] = {
        {"ahead 3, behind 12", 3, 12}, {"behind 2", 0, 2},          {"gone", 0, 0},
        {"ahead x", 0, 0},             {"ahead +4", 4, 0},          {"ahead 99999999999999999999", 0, 0},
        {"ahead 1, ahead 5", 5, 0},    {" behind 7 ", 0, 7},        {"ahead ", 0, 0},
    };
    for (const Case& c : cases) {
        auto entry = decode_reference_line(line("refs/heads/main", "main", "*", "origin/main", c.track));
        ASSERT_TRUE(entry) << c.track;
        EXPECT_EQ(entry->ahead, c.ahead) << c.track;
        EXPECT_EQ(entry->behind, c.behind) << c.track;
        EXPECT_EQ(entry->upstream_short_name, std::optional<std::string>("origin/main"));
    }
    auto without = decode_reference_line(line("refs/heads/main", "main", " ", "", "ahead 3"));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->ahead, 0u);
}

TEST(ReferenceLines, TagsPeelToCommitsByEitherObjectType) {
    auto tree = decode_reference_line(line("refs/tags/t", "t", " ", "", "", "tree", ""));
    auto lightweight = decode_reference_line(line("refs/tags/l", "l", " ", "", "", "commit", ""));
    auto annotated = decode_reference_line(line("refs/tags/a", "a", " ", "", "", "tag", "commit"));
    ASSERT_TRUE(tree && lightweight && annotated);
    EXPECT_FALSE(tree->peels_to_commit);
    EXPECT_TRUE(lightweight->peels_to_commit);
    EXPECT_TRUE(annotated->peels_to_commit);
}

TEST(ReferenceLines, EntriesEncodeEveryKeyInOrder) {
    auto local = decode_reference_line(line("refs/heads/main", "main", "*", "", "ahead 1"));
    auto tracked = decode_reference_line(line("refs/heads/dev", "dev", " ", "origin/dev", "behind 18446744073709551615"));
    ASSERT_TRUE(local && tracked);
    EXPECT_EQ(*json::write(codec::encode(*local)),
              R"({"fullName":"refs/heads/main","shortName":"main","kind":"local","peelsToCommit":true,)"
              R"("isCurrent":true,"upstreamShortName":null,"ahead":0,"behind":0})");
    EXPECT_EQ(*json::write(codec::encode(*tracked)),
              R"({"fullName":"refs/heads/dev","shortName":"dev","kind":"local","peelsToCommit":true,)"
              R"("isCurrent":false,"upstreamShortName":"origin/dev","ahead":0,"behind":18446744073709551615})");
}

}  // namespace
}  // namespace ombly::git

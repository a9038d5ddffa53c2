#include "git/fetch_arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace ombly::git {
namespace {

using Arguments = std::vector<std::string>;

const Arguments prefix{"--no-pager", "-c", "color.ui=false", "-c", "core.quotepath=false", "fetch", "--progress"};

Arguments with_prefix(const Arguments& tail) {
    Arguments all = prefix;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

git::GitFetchOptions options_of(std::optional<std::string> remote, bool prune, git::SubmoduleFetchMode submodules,
                           git::TagFetchMode tags) {
    git::GitFetchOptions options;
    options.remote = std::move(remote);
    options.prune = prune;
    options.submodules = submodules;
    options.tags = tags;
    return options;
}

struct ArgumentCase {
    const char* name;
    git::GitFetchOptions options;
    Arguments tail;

    friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class FetchArgumentsTable : public testing::TestWithParam<ArgumentCase> {};

TEST_P(FetchArgumentsTable, BuildsTheExactCommandLine) {
    const auto result = fetch_arguments(GetParam().options);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(*result, with_prefix(GetParam().tail));
}

INSTANTIATE_TEST_SUITE_P(
    Fetch, FetchArgumentsTable,
    testing::Values(
        ArgumentCase{"Defaults", git::GitFetchOptions{}, {"--all", "--prune"}},
        ArgumentCase{"AllRemotesWithoutPruning", options_of(std::nullopt, false, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Inherit),
                     {"--all", "--no-prune"}},
        ArgumentCase{"NamedRemoteWithTags", options_of("origin", true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::All),
                     {"--prune", "--tags", "--", "origin"}},
        ArgumentCase{"NoTags", options_of("origin", false, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::None),
                     {"--no-prune", "--no-tags", "--", "origin"}},
        ArgumentCase{"PruneTagsAfterPrune", options_of(std::nullopt, true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Prune),
                     {"--all", "--prune", "--prune-tags"}},
        ArgumentCase{"SubmodulesNo", options_of(std::nullopt, true, git::SubmoduleFetchMode::No, git::TagFetchMode::Inherit),
                     {"--all", "--prune", "--recurse-submodules=no"}},
        ArgumentCase{"SubmodulesOnDemand", options_of(std::nullopt, true, git::SubmoduleFetchMode::OnDemand, git::TagFetchMode::Inherit),
                     {"--all", "--prune", "--recurse-submodules=on-demand"}},
        // Tag option precedes the submodule option, and the remote always comes last after "--".
        ArgumentCase{"EverythingTogether", options_of("up/stream", true, git::SubmoduleFetchMode::Yes, git::TagFetchMode::All),
                     {"--prune", "--tags", "--recurse-submodules=yes", "--", "up/stream"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FetchArguments, TagPruningWithoutPruningIsRefused) {
    const auto result = fetch_arguments({"origin", false, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Prune});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), core_error_from_message("Tag pruning requires pruning stale references"));
}

TEST(FetchArguments, InvalidRemoteIsRefusedBeforeTheTagRule) {
    const auto result = fetch_arguments({"", false, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Prune});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), core_error_from_message("Fetch requires a remote name"));
}

struct NameCase {
    const char* label;
    std::string name;

    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }
};

class RefusedRemoteName : public testing::TestWithParam<NameCase> {};

TEST_P(RefusedRemoteName, FailsTheFetch) {
    EXPECT_FALSE(is_valid_fetch_remote_name(GetParam().name));
    const auto result = fetch_arguments({GetParam().name, true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Inherit});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), core_error_from_message("Fetch requires a remote name"));
}

INSTANTIATE_TEST_SUITE_P(
    Fetch, RefusedRemoteName,
    testing::Values(
        NameCase{"Empty", ""}, NameCase{"LeadingHyphen", "-origin"}, NameCase{"OptionLike", "--upload-pack=x"},
        NameCase{"LeadingDot", ".origin"}, NameCase{"LeadingSlash", "/origin"}, NameCase{"TrailingDot", "origin."},
        NameCase{"TrailingSlash", "origin/"}, NameCase{"TwoDots", "a..b"}, NameCase{"TwoSlashes", "a//b"},
        NameCase{"AtBrace", "a@{1}"}, NameCase{"EndsInLock", "origin.lock"}, NameCase{"PartEndsInLock", "a.lock/b"},
        NameCase{"Blank", "my origin"}, NameCase{"Tab", "my\torigin"}, NameCase{"Colon", "host:repo"},
        NameCase{"Backslash", "a\\b"}, NameCase{"Tilde", "a~1"}, NameCase{"Caret", "a^"}, NameCase{"Question", "a?"},
        NameCase{"Star", "a*"}, NameCase{"Bracket", "a[0]"}, NameCase{"Nul", std::string("a\0b", 3)},
        NameCase{"Delete", "a\x7f"}, NameCase{"C1Control", "a\xc2\x85"}, NameCase{"C1Csi", "a\xc2\x9b"},
        NameCase{"NoBreakSpace", "a\xc2\xa0"}, NameCase{"OghamSpace", "a\xe1\x9a\x80"},
        NameCase{"EnQuad", "a\xe2\x80\x80"}, NameCase{"LineSeparator", "a\xe2\x80\xa8"},
        NameCase{"IdeographicSpace", "a\xe3\x80\x80"}, NameCase{"LoneContinuationByte", "a\x80"},
        NameCase{"TruncatedSequence", "a\xe2\x80"}, NameCase{"OverlongSlash", "a\xc0\xaf"},
        NameCase{"EncodedSurrogate", "a\xed\xa0\x80"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

class AcceptedRemoteName : public testing::TestWithParam<NameCase> {};

TEST_P(AcceptedRemoteName, EndsTheArguments) {
    EXPECT_TRUE(is_valid_fetch_remote_name(GetParam().name));
    const auto result = fetch_arguments({GetParam().name, true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Inherit});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->back(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Fetch, AcceptedRemoteName,
    testing::Values(NameCase{"Plain", "origin"}, NameCase{"InnerHyphen", "my-fork"}, NameCase{"TwoParts", "team/fork"},
                    NameCase{"InnerDot", "a.b"}, NameCase{"LockInside", "a.locker"}, NameCase{"AtWithoutBrace", "a@b"},
                    NameCase{"NonAsciiLetters", "d\xc3\xa9p\xc3\xb4t"}, NameCase{"ZeroWidthSpace", "a\xe2\x80\x8b"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

}  // namespace
}  // namespace ombly::git

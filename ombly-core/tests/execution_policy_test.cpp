#include "git/execution_policy.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/execution_options_codec.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/command_call.h"

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace ombly {
namespace {

using Arguments = std::vector<std::string>;
using Config = std::vector<std::pair<std::string, std::string>>;

const CoreError executable_error = core_error_from_message("Git executable must be an absolute path");
const CoreError version_error =
    core_error_from_message("Git 2.31 or newer is required; select a newer executable in Git settings");

git::GitExecutionOptions interactive_policy() {
    git::GitExecutionOptions options;
    options.interactive = true;
    options.source = git::GitExecutionSource::User;
    options.executable = "/usr/bin/git";
    return options;
}

// ---- Policy of a request ---------------------------------------------------------------------

TEST(ExecutionPolicy, AContextStartsWithAllDefaults) {
    testing_support::TestCore test;
    const git::GitExecutionOptions& policy = test.context.git_policy;
    EXPECT_EQ(policy.executable, std::nullopt);
    EXPECT_EQ(policy.fetch_defaults.remote, std::nullopt);
    EXPECT_TRUE(policy.fetch_defaults.prune);
    EXPECT_EQ(policy.fetch_defaults.submodules, git::SubmoduleFetchMode::Inherit);
    EXPECT_EQ(policy.fetch_defaults.tags, git::TagFetchMode::Inherit);
    EXPECT_FALSE(policy.interactive);
    EXPECT_TRUE(policy.use_credential_helper);
    EXPECT_FALSE(policy.detailed_fetch);
    EXPECT_EQ(policy.source, git::GitExecutionSource::Unknown);
}

// The policy a handler sees, as text: "<executable or none> interactive=<0|1>".
CoreResult<json::Value> report_policy(CommandCall& call) {
    const git::GitExecutionOptions& policy = call.context.git_policy;
    return json::Value(policy.executable.value_or("none") + " interactive=" + (policy.interactive ? "1" : "0"));
}

std::string data_of(const std::string& response) {
    auto parsed = json::parse(response);
    const json::Value* data = parsed ? parsed->find("data") : nullptr;
    return data && data->is_string() ? data->as_string() : response;
}

TEST(ExecutionPolicy, EachRequestRunsUnderItsOwnOptions) {
    Core core;
    core.replace_handler_for_testing(CoreCommand::CorePing, &report_policy);
    EXPECT_EQ(data_of(core.handle(
                  R"({"command":"core.ping","gitExecution":{"executable":"/usr/bin/git","interactive":true}})")),
              "/usr/bin/git interactive=1");
    // The next request, without options, is not interactive any more.
    EXPECT_EQ(data_of(core.handle(R"({"command":"core.ping"})")), "none interactive=0");
}

// Requests running at once on several threads each see their own options.
TEST(ExecutionPolicy, ConcurrentRequestsKeepTheirOwnOptions) {
    Core core;
    core.replace_handler_for_testing(CoreCommand::CorePing, &report_policy);
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&core, &seen, i] {
            const std::string executable = "/opt/git-" + std::to_string(i);
            seen[i] = data_of(
                core.handle(R"({"command":"core.ping","gitExecution":{"executable":")" + executable + R"("}})"));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], "/opt/git-" + std::to_string(i) + " interactive=0");
}

// ---- Validation -------------------------------------------------------------------------------

struct RefusedOptionsCase {
    const char* label;
    git::GitExecutionOptions options;
    CoreError error;

    friend void PrintTo(const RefusedOptionsCase& c, std::ostream* os) { *os << c.label; }
};

git::GitExecutionOptions with_executable(std::string path) {
    git::GitExecutionOptions options;
    options.executable = std::move(path);
    return options;
}

git::GitExecutionOptions with_fetch_defaults(git::GitFetchOptions fetch) {
    git::GitExecutionOptions options;
    options.fetch_defaults = std::move(fetch);
    return options;
}

class RefusedPolicy : public testing::TestWithParam<RefusedOptionsCase> {};

TEST_P(RefusedPolicy, FailsWithItsReason) {
    const auto refused = git::validated_policy(GetParam().options);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), GetParam().error);
}

// A request whose options are refused never reaches its handler.
TEST_P(RefusedPolicy, RefusesTheRequest) {
    Core core;
    core.replace_handler_for_testing(CoreCommand::CorePing, &report_policy);
    json::Object envelope;
    envelope.append_new("command", json::Value("core.ping"));
    envelope.append_new("gitExecution", codec::encode(GetParam().options));
    const std::string answer = core.handle(*json::write(json::Value(std::move(envelope))));
    EXPECT_NE(answer.find(R"("ok":false)"), std::string::npos) << answer;
    EXPECT_NE(answer.find(GetParam().error.message), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Policy, RefusedPolicy,
    testing::Values(
        RefusedOptionsCase{"BareFileName", with_executable("git"), executable_error},
        RefusedOptionsCase{"RelativePath", with_executable("bin/git"), executable_error},
        RefusedOptionsCase{"DotRelativePath", with_executable("./git"), executable_error},
        RefusedOptionsCase{"Empty", with_executable(""), executable_error},
        RefusedOptionsCase{"LineFeed", with_executable("/usr/bin/git\n--exec-path"), executable_error},
        RefusedOptionsCase{"CarriageReturn", with_executable("/usr/bin/git\r"), executable_error},
        RefusedOptionsCase{"Nul", with_executable(std::string("/usr/bin/git\0x", 14)), executable_error},
        RefusedOptionsCase{"TagPruneWithoutPrune",
                           with_fetch_defaults({std::nullopt, false, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Prune}),
                           core_error_from_message("Tag pruning requires pruning stale references")},
        RefusedOptionsCase{"EmptyRemote",
                           with_fetch_defaults({"", true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Inherit}),
                           core_error_from_message("Fetch requires a remote name")},
        // The executable is checked first, so its message wins when both are wrong.
        RefusedOptionsCase{"BothWrong",
                           [] {
                               auto options = with_fetch_defaults({"", true, git::SubmoduleFetchMode::Inherit, git::TagFetchMode::Inherit});
                               options.executable = "git";
                               return options;
                           }(),
                           executable_error}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST(ExecutionPolicy, AbsoluteExecutableAndValidFetchDefaultsAreAccepted) {
    git::GitExecutionOptions options = with_executable("/opt/git 2.45/bin/../bin/git");
    options.fetch_defaults = {"origin", true, git::SubmoduleFetchMode::OnDemand, git::TagFetchMode::Prune};
    auto policy = git::validated_policy(options);
    ASSERT_TRUE(policy.ok()) << policy.error().message;
    EXPECT_EQ(*policy, options);
    EXPECT_EQ(*git::validated_policy(std::nullopt), git::GitExecutionOptions{});
}

// ---- Temporary configuration ----------------------------------------------------------------

TEST(ExecutionPolicy, TemporaryConfigKeepsTheCredentialHelperByDefault) {
    EXPECT_EQ(git::temporary_config(git::GitExecutionOptions{}),
              (Config{{"color.ui", "false"}, {"core.quotepath", "false"}, {"log.showSignature", "false"}}));
}

TEST(ExecutionPolicy, TemporaryConfigClearsTheCredentialHelperWhenAsked) {
    git::GitExecutionOptions options;
    options.use_credential_helper = false;
    EXPECT_EQ(git::temporary_config(options), (Config{{"color.ui", "false"},
                                                                   {"core.quotepath", "false"},
                                                                   {"log.showSignature", "false"},
                                                                   {"credential.helper", ""}}));
    EXPECT_EQ(git::temporary_config(interactive_policy()).size(), 3u);
}

// ---- Subcommand ------------------------------------------------------------------------------

struct SubcommandCase {
    const char* label;
    Arguments arguments;
    std::optional<std::size_t> index;

    friend void PrintTo(const SubcommandCase& c, std::ostream* os) { *os << c.label; }
};

class SubcommandIndex : public testing::TestWithParam<SubcommandCase> {};

TEST_P(SubcommandIndex, IsFoundPastTheGlobalOptions) {
    EXPECT_EQ(git::find_subcommand_index(GetParam().arguments), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Subcommand, SubcommandIndex,
    testing::Values(
        SubcommandCase{"FirstArgument", {"status"}, 0},
        SubcommandCase{"SeparateValues", {"-c", "color.ui=false", "-C", "repo", "--no-pager", "fetch", "origin"}, 5},
        SubcommandCase{"GitDirAndWorkTree", {"--git-dir", "x/.git", "--work-tree", "x", "log"}, 4},
        SubcommandCase{"ConfigEnv", {"--config-env", "core.editor=EDITOR", "commit"}, 2},
        SubcommandCase{"NamespaceTakesAValue", {"--namespace", "team", "push"}, 2},
        SubcommandCase{"JoinedGitDir", {"--git-dir=x", "status"}, 1},
        SubcommandCase{"JoinedConfigEnv", {"--config-env=a=B", "-p", "diff"}, 2},
        // Only the exact spellings take the next argument; a joined -C value is one option.
        SubcommandCase{"JoinedShortOption", {"-Crepo", "status"}, 1},
        SubcommandCase{"EmptyArgumentIsASubcommand", {"", "status"}, 0},
        SubcommandCase{"ValueThatLooksLikeAnOption", {"-c", "--bare", "fetch"}, 2},
        SubcommandCase{"OnlyAnOptionWithoutValue", {"-c"}, std::nullopt},
        SubcommandCase{"OnlyOptions", {"--no-pager", "-c", "a=b"}, std::nullopt},
        SubcommandCase{"Empty", {}, std::nullopt}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// ---- Progress insertion ------------------------------------------------------------------------

struct PrepareCase {
    const char* label;
    Arguments given;
    Arguments expected;

    friend void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.label; }
};

class PrepareArguments : public testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareArguments, InsertsProgressOnlyForNetworkCommands) {
    EXPECT_EQ(git::prepare_git_arguments(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Policy, PrepareArguments,
    testing::Values(
        PrepareCase{"FetchAfterOptions", {"-C", "repo", "fetch", "origin"}, {"-C", "repo", "fetch", "--progress", "origin"}},
        PrepareCase{"Pull", {"pull"}, {"pull", "--progress"}},
        PrepareCase{"Push", {"push", "origin", "main"}, {"push", "--progress", "origin", "main"}},
        PrepareCase{"Clone", {"clone", "url", "dir"}, {"clone", "--progress", "url", "dir"}},
        // The fetch builder's own list already chooses progress and passes through untouched.
        PrepareCase{"FetchBuilderOutput",
                    {"--no-pager", "-c", "color.ui=false", "-c", "core.quotepath=false", "fetch", "--progress", "--all"},
                    {"--no-pager", "-c", "color.ui=false", "-c", "core.quotepath=false", "fetch", "--progress", "--all"}},
        PrepareCase{"NoProgressKept", {"fetch", "--no-progress"}, {"fetch", "--no-progress"}},
        PrepareCase{"ProgressBeforeSubcommand", {"--progress", "push"}, {"--progress", "push"}},
        PrepareCase{"OtherSubcommand", {"status"}, {"status"}},
        PrepareCase{"SubcommandOnlyBeginsWithFetch", {"fetch-pack", "url"}, {"fetch-pack", "url"}},
        PrepareCase{"NetworkWordAsOptionValue", {"-c", "fetch", "status"}, {"-c", "fetch", "status"}},
        PrepareCase{"NoSubcommand", {"--version"}, {"--version"}},
        PrepareCase{"Empty", {}, {}}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// ---- Version -----------------------------------------------------------------------------------

struct VersionCase {
    const char* label;
    std::string line;

    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.label; }
};

class SupportedVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(SupportedVersion, IsAccepted) {
    EXPECT_TRUE(git::require_supported_version(GetParam().line).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Version, SupportedVersion,
    testing::Values(VersionCase{"Minimum", "git version 2.31.0"}, VersionCase{"WindowsBuild", "git version 2.45.1.windows.1"},
                    VersionCase{"WindowsSuffixAfterMinor", "git version 2.31.windows.1"},
                    VersionCase{"NoPatch", "git version 2.31"}, VersionCase{"NextMajor", "git version 3.0"},
                    VersionCase{"PlusSigns", "git version +2.+31"}, VersionCase{"LeadingZeros", "git version 02.031"},
                    VersionCase{"LargestMajor", "git version 4294967295.0"},
                    VersionCase{"LargestMinor", "git version 2.4294967295"},
                    VersionCase{"SuffixAfterPatchIgnored", "git version 2.31.x y z"},
                    // A newer major version needs no minor number.
                    VersionCase{"NoMinorOfNewMajor", "git version 3"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

class UnsupportedVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(UnsupportedVersion, IsRefusedWithTheUpgradeMessage) {
    const CoreStatus status = git::require_supported_version(GetParam().line);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), version_error);
}

INSTANTIATE_TEST_SUITE_P(
    Version, UnsupportedVersion,
    testing::Values(
        VersionCase{"OlderMinor", "git version 2.30.9"}, VersionCase{"OlderMajor", "git version 1.99.0"},
        VersionCase{"NoMinor", "git version 2"},
        VersionCase{"EmptyMinor", "git version 2."}, VersionCase{"LetterMinor", "git version 2.x"},
        VersionCase{"EmptyMajor", "git version .31"}, VersionCase{"PlusOnly", "git version +.31"},
        VersionCase{"DoublePlus", "git version ++2.31"}, VersionCase{"MinusSign", "git version -3.0"},
        VersionCase{"MinusZero", "git version 2.-0"}, VersionCase{"SpaceInNumber", "git version 2. 31"},
        VersionCase{"TrailingLineFeed", "git version 2.31\n"}, VersionCase{"CapitalG", "Git version 2.31.0"},
        VersionCase{"NoSpaceAfterVersion", "git version2.31.0"}, VersionCase{"TwoSpaces", "git  version 2.31.0"},
        VersionCase{"LeadingSpace", " git version 2.31.0"}, VersionCase{"PrefixOnly", "git version "},
        VersionCase{"Empty", ""},
        // Above 4294967295 is not a number, even though it would otherwise be a large major.
        VersionCase{"MajorOverflow", "git version 4294967296.0"},
        VersionCase{"MinorOverflowWouldWrapTo31", "git version 2.4294967327"},
        VersionCase{"HugeMajor", "git version 99999999999999999999999.0"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

}  // namespace
}  // namespace ombly

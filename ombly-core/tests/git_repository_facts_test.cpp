// Repository facts, reference checks, the Git result and invocation log, and the isolated
// commit context, against real repositories.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/repository/git_result.h"
#include "git/repository/isolated_commit_context.h"
#include "git/repository/reference_checks.h"
#include "git/repository/repository_facts.h"
#include "git_repository_fixture.h"
#include "platform/files/file_status.h"

namespace ombly {
namespace {

using namespace git_test;

// The error message of a result that must have failed.
#define MESSAGE_OF(result)                                         \
    ([&] {                                                         \
        auto r = (result);                                         \
        if (r) ADD_FAILURE() << #result << " succeeded";           \
        return r ? std::string("<succeeded>") : r.error().message; \
    }())

// The value of a result that must have succeeded (the test stops otherwise).
#define VALUE_OF(result)                                                       \
    ([&] {                                                                     \
        auto r = (result);                                                     \
        if (!r) ADD_FAILURE() << #result << ": " << r.error().message;         \
        return r ? std::move(*r) : decltype(std::move(*r)){};                  \
    }())

TEST(GitRepositoryFacts, BranchesDirectoriesAndFormats) {
    testing_support::TestCore test;
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    EXPECT_EQ(VALUE_OF(git::repository::current_branch(test.context, repository.path())), std::optional<std::string>("main"));
    EXPECT_EQ(VALUE_OF(git::repository::require_current_branch(test.context, repository.path())), "main");
    EXPECT_EQ(VALUE_OF(git::repository::object_format(test.context, repository.path())).size(), 40u);
    const std::string objects_before = repository.run({"count-objects"});
    EXPECT_EQ(VALUE_OF(git::repository::empty_tree_id(test.context, repository.path())),
              "4b825dc642cb6eb9a060e54bf8d69288fbee4904");
    EXPECT_EQ(repository.run({"count-objects"}), objects_before);
    repository.run({"checkout", "-q", "--detach"});
    EXPECT_EQ(VALUE_OF(git::repository::current_branch(test.context, repository.path())), std::nullopt);
    EXPECT_EQ(MESSAGE_OF(git::repository::require_current_branch(test.context, repository.path())),
              "Git operation requires a checked out branch");

    TempDir outside;
    EXPECT_EQ(MESSAGE_OF(git::repository::current_branch(test.context, outside.str())), "Could not determine current branch");
    EXPECT_FALSE(VALUE_OF(git::repository::check_ignore_paths(test.context, outside.str(), {"x"})));

    EXPECT_EQ(VALUE_OF(git::repository::read_config_value(test.context, repository.path(), "remote.origin.url")), std::nullopt);
    repository.run({"config", "remote.origin.url", "/path with space"});
    EXPECT_EQ(MESSAGE_OF(git::repository::read_config_value(test.context, repository.path(), "remote.origin.url")),
              "Invalid Git push destination");
    repository.write(".gitignore", "*.log\n");
    const auto ignored = git::repository::check_ignore_paths(test.context, repository.path(), {"a.log", "b.txt"});
    ASSERT_TRUE(ignored && *ignored);
    EXPECT_EQ(**ignored, (std::set<std::string>{"a.log"}));
    EXPECT_TRUE(VALUE_OF(git::repository::check_ignore_paths(test.context, repository.path(), {}))->empty());
    EXPECT_EQ(VALUE_OF(git::repository::resolve_commit(test.context, repository.path(), repository.head().substr(0, 8))),
              repository.head());
}

TEST(GitRepositoryFacts, ReferenceChecks) {
    testing_support::TestCore test;
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    repository.run({"remote", "add", "origin", "/nowhere"});
    using R = git::repository::GitReferenceRequest;
    EXPECT_TRUE(git::repository::resolve_reference(test.context, repository.path(), R{"refs/heads/main", "main", "local"}));
    EXPECT_TRUE(git::repository::resolve_reference(test.context, repository.path(), R{"refs/tags/release-1", "release-1", "tag"}));
    EXPECT_TRUE(git::repository::resolve_reference(test.context, repository.path(),
                                       R{"refs/remotes/origin/main", "origin/main", "remote"}));
    for (const R& refused : {R{"refs/heads/", "", "local"}, R{"refs/heads/main", "Main", "local"}, R{"refs/heads/main", "main", "Local"},
                             R{"refs/remotes/origin/HEAD", "origin/HEAD", "remote"}, R{"refs/heads/a..b", "a..b", "local"},
                             R{"refs/heads/a b", "a b", "local"}}) {
        EXPECT_EQ(MESSAGE_OF(git::repository::resolve_reference(test.context, repository.path(), refused)), "Invalid Git reference")
            << refused.full_name;
    }
    EXPECT_EQ(VALUE_OF(git::repository::required_reference_argument(std::string("  main  "))), "main");
    for (const char* refused : {"-main", "a b", "a\xC2\xA0" "b"}) {
        EXPECT_EQ(MESSAGE_OF(git::repository::required_reference_argument(std::string(refused))), "Invalid Git reference") << refused;
    }
    for (const std::optional<std::string>& missing : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("   ")}) {
        EXPECT_EQ(MESSAGE_OF(git::repository::required_reference_argument(missing)), "Missing or invalid Git reference");
    }
    EXPECT_EQ(git::repository::remotes_prefixing_branch({"origin", "up", ""}, "origin/main"), (std::vector<std::string>{"origin"}));
    EXPECT_TRUE(git::repository::remotes_prefixing_branch({"origin"}, "origin").empty());
}

TEST(GitRepositoryFacts, InvocationLogScopes) {
    testing_support::TestCore test;
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    EXPECT_TRUE(git::repository::run_recorded(test.context, repository.path(), {"status"})->invocations.empty());
    git::repository::InvocationScope outer(test.context);
    (void)git::repository::run_recorded(test.context, repository.path(), {"status"});
    {
        git::repository::InvocationScope inner(test.context);
        (void)git::repository::run_recorded(test.context, repository.path(), {"log", "-1"});
        (void)git::repository::run_recorded(test.context, repository.path(), {"branch"});
        EXPECT_EQ(inner.collected().size(), 2u);
        EXPECT_EQ(inner.collected()[0].arguments, (std::vector<std::string>{"log", "-1"}));
    }
    ASSERT_EQ(outer.collected().size(), 1u);

    git::reads::GitCommandResult result;
    result.exit_code = 0;
    result.invocations = {ombly::git::GitInvocation{{"a"}, "out", "err", 128}};
    result.warnings.push_back(git::repository::git_warning_with_details("c", "m", std::nullopt));
    git::repository::attach_last_invocation(result);
    EXPECT_EQ(result.exit_code, 0);
    result.warnings.clear();
    git::repository::attach_last_invocation(result);
    EXPECT_EQ(result.exit_code, 128);
    EXPECT_EQ(result.output, "outerr");
    const git::reads::GitCommandResult decoded = git::repository::decode_git_result(git::RawGitOutput{"a\n\xFF", "warning: x\n", 0}, {"x"});
    EXPECT_EQ(decoded.output, "a\n\xEF\xBF\xBDwarning: x\n");
}

TEST(GitRepositoryFacts, IsolatedCommitContext) {
    testing_support::TestCore test;
    Repository repository;
    repository.commit("a.txt", "a\n", "first");
    std::string directory;
    {
        auto context = git::repository::IsolatedCommitContext::in_common_dir(test.context, repository.path(), std::nullopt);
        ASSERT_TRUE(context) << context.error().message;
        directory = context->directory();
        EXPECT_EQ(fs::path(directory).parent_path(), fs::canonical(fs::path(repository.path()) / ".git"));
        const auto info = platform::files::file_status(directory);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->permissions & 0777, 0700u);
        const std::string reference = *context->temporary_reference();
        EXPECT_EQ(reference.rfind("refs/ombly/selected-commit-", 0), 0u);
        std::ifstream head(directory + "/HEAD");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(head), {}), "ref: " + reference + "\n");
        const auto environment = git::repository::isolated_commit_environment(*context, repository.path(), repository.path() + "/.git");
        ASSERT_EQ(environment.size(), 4u);
        EXPECT_EQ(environment.front().first, "GIT_DIR");
        EXPECT_EQ(environment.back().first, "GIT_INDEX_FILE");
        repository.run({"update-ref", reference, "HEAD"});
        EXPECT_TRUE(git::repository::remove_temporary_reference(test.context, *context, repository.path()));
        EXPECT_EQ(repository.run({"for-each-ref", "refs/ombly"}), "");
        TempDir outside;
        EXPECT_EQ(MESSAGE_OF(git::repository::remove_temporary_reference(test.context, *context, outside.str())),
                  "Could not remove temporary Git reference");
    }
    EXPECT_FALSE(fs::exists(directory));
    auto pinned = git::repository::IsolatedCommitContext::in_temp_dir(test.context, repository.head());
    ASSERT_TRUE(pinned);
    EXPECT_FALSE(pinned->temporary_reference());
    EXPECT_TRUE(git::repository::remove_temporary_reference(test.context, *pinned, repository.path()));
    EXPECT_EQ(MESSAGE_OF(git::repository::IsolatedCommitContext::create(test.core.core_events(), "/definitely/missing",
                                                            "ombly-commit", std::nullopt)),
              "Could not create an isolated Git commit context");
}

}  // namespace
}  // namespace ombly

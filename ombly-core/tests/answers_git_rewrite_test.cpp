#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/codec.h"
#include "git/reads/patch_responses.h"
#include "git/reads/rebase_session.h"
#include "git/reads/rewrite_preview_responses.h"
#include "git/reads/workspace_commit_response.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersGitRewrite, PatchExportAndPreviews) {
    EXPECT_EQ(text(git::reads::encode_patch_export({.patch = "diff", .files = {{.path = "a"}}, .byte_length = 4})),
              R"({"patch":"diff","files":[{"path":"a","originalPath":null,"additions":null,"deletions":null}],"byteLength":4})");
    const std::string moved = "The repository changed while checking the patch. Preview it again.";
    git::reads::PatchPreviewResponse stale{.files = {{"b", "a", 1, 2}}, .diagnostic = moved, .byte_length = 10};
    EXPECT_EQ(text(git::reads::encode_patch_preview(stale)),
              R"({"applicable":false,"files":[{"path":"b","originalPath":"a","additions":1,"deletions":2}],)"
              R"("diagnostic":"The repository changed while checking the patch. Preview it again.","expectedState":null,"byteLength":10})");
    EXPECT_EQ(text(git::reads::encode_patch_preview({.applicable = true, .expected_state = "tok"})),
              R"({"applicable":true,"files":[],"diagnostic":"","expectedState":"tok","byteLength":0})");
}

TEST(AnswersGitRewrite, BlockedPreviewsAreOrdinaryAnswers) {
    git::reads::GitRebasePreviewResponse blocked{.blockers = {{"dirty_worktree", "Commit or stash your changes first."}}};
    EXPECT_EQ(text(git::reads::encode_rebase_preview(blocked)),
              R"({"allowed":false,"blockers":[{"code":"dirty_worktree","message":"Commit or stash your changes first."}],)"
              R"("branch":null,"head":null,"base":null,"commits":[],"expectedState":null})");
    git::reads::GitHistoryRewritePreviewResponse squash{
        .operation = "squashCommits", .allowed = true, .branch = "main", .head = "h2",
        .selected_commits = {{"h1", {}, "one"}, {"h2", {"h1"}, "two"}}, .affected_commits = {{"h2", {"h1"}, "two"}},
        .suggested_message = "one\n\ntwo",
        .expected_state = git::reads::GitHistoryRewriteExpectation{"main", "h2", "st", "squashCommits", {"h1", "h2"}}};
    EXPECT_EQ(text(git::reads::encode_history_rewrite_preview(squash)),
              R"({"operation":"squashCommits","allowed":true,"blockers":[],"branch":"main","head":"h2",)"
              R"("selectedCommits":[{"hash":"h1","parents":[],"message":"one"},{"hash":"h2","parents":["h1"],"message":"two"}],)"
              R"("affectedCommits":[{"hash":"h2","parents":["h1"],"message":"two"}],"suggestedMessage":"one\n\ntwo",)"
              R"("expectedState":{"branch":"main","head":"h2","stateToken":"st","operation":"squashCommits","revisions":["h1","h2"]}})");
}

TEST(AnswersGitRewrite, BlockersAreAppendedInOrderWithoutMerging) {
    git::reads::GitHistoryRewritePreviewResponse preview{.operation = "rewordCommit"};
    preview.add_blocker("dirty_worktree", "Commit or stash your changes first.");
    std::string code = "stale_preview";
    std::string message = "Git history changed while preparing the preview; refresh and try again";
    preview.add_blocker(code, message);
    preview.add_blocker(code, message);
    code.assign("changed");  // the preview holds copies
    message.clear();
    const std::vector<git::reads::HistoryActionReason> expected{
        {"dirty_worktree", "Commit or stash your changes first."},
        {"stale_preview", "Git history changed while preparing the preview; refresh and try again"},
        {"stale_preview", "Git history changed while preparing the preview; refresh and try again"}};
    EXPECT_EQ(preview.blockers, expected);
    preview.add_blocker("", "");  // no validation either
    EXPECT_EQ(preview.blockers.back(), (git::reads::HistoryActionReason{"", ""}));
    preview.blockers.pop_back();
    EXPECT_EQ(text(git::reads::encode_history_rewrite_preview(preview)),
              R"({"operation":"rewordCommit","allowed":false,"blockers":[)"
              R"({"code":"dirty_worktree","message":"Commit or stash your changes first."},)"
              R"({"code":"stale_preview","message":"Git history changed while preparing the preview; refresh and try again"},)"
              R"({"code":"stale_preview","message":"Git history changed while preparing the preview; refresh and try again"}],)"
              R"("branch":null,"head":null,"selectedCommits":[],"affectedCommits":[],"suggestedMessage":"","expectedState":null})");
}

TEST(AnswersGitRewrite, RebaseControlCarriesCommandAndSession) {
    git::reads::GitRebaseControlResponse response{
        .command = {.arguments = {"rebase", "--continue"}, .output = "oe", .stdout_text = "o", .stderr_text = "e",
                    .exit_code = 1, .invocations = {{{"rebase", "--continue"}, "o", "e", 1}}},
        .session = {.session_id = "r1", .status = "stopped", .branch = "main", .original_head = "h0",
                    .recovery_reference = "refs/ombly/recovery/1",
                    .steps = {{"c1", "pick", std::nullopt}, {"c2", "reword", "new"}}, .completed_steps = 1,
                    .conflicted_paths = {"a.txt"}, .can_abort = true}};
    EXPECT_EQ(text(git::reads::encode_rebase_control_response(response)),
              R"({"command":{"arguments":["rebase","--continue"],"output":"oe","stdout":"o","stderr":"e","exitCode":1,)"
              R"("invocations":[{"arguments":["rebase","--continue"],"stdout":"o","stderr":"e","exitCode":1}]},)"
              R"("session":{"sessionId":"r1","status":"stopped","branch":"main","originalHead":"h0","head":null,)"
              R"("recoveryReference":"refs/ombly/recovery/1","steps":[{"hash":"c1","action":"pick"},)"
              R"({"hash":"c2","action":"reword","message":"new"}],"completedSteps":1,"currentCommit":null,)"
              R"("currentMessage":null,"conflictedPaths":["a.txt"],"canContinue":false,"canSkip":false,"canAbort":true}})");
}

TEST(AnswersGitRewrite, CommandResultSideRecordsInOrder) {
    git::reads::GitCommandResult result{.exit_code = -1};
    EXPECT_EQ(text(git::reads::encode_git_command_result(result)),
              R"({"arguments":[],"output":"","stdout":"","stderr":"","exitCode":-1,"invocations":[]})");
    result.operation_error = git::reads::GitOperationError{CoreError::make(CoreErrorCode::ProcessFailed, "Git push failed")};
    result.stash_restore = git::reads::GitStashRestore{"stash@{0}", {}};
    result.tag_deletion = git::reads::GitTagDeletion{"v1", "abc", git::reads::GitTagKind::Annotated, "release"};
    result.branch_deletion = git::reads::GitBranchDeletion{"topic", "def"};
    result.history_rewrite = git::reads::GitHistoryRewriteOutcome{.operation = "deleteCommit", .branch = "main",
                                                      .original_head = "h1", .recovery_reference = "r",
                                                      .mutation_applied = true,
                                                      .worktree_refresh = git::reads::WorktreeRefresh::Failed};
    result.warnings = {{"git_worktree_refresh_failed", "m", std::nullopt}, {"w", "m2", "d"}};
    EXPECT_EQ(text(git::reads::encode_git_command_result(result)),
              R"({"arguments":[],"output":"","stdout":"","stderr":"","exitCode":-1,"invocations":[],)"
              R"("operationError":{"code":"process_failed","message":"Git push failed"},)"
              R"("stashRestore":{"stashReference":"stash@{0}","conflictedPaths":[]},)"
              R"("tagDeletion":{"name":"v1","deletedTarget":"abc","kind":"annotated","message":"release"},)"
              R"("branchDeletion":{"name":"topic","deletedTarget":"def"},)"
              R"("historyRewrite":{"operation":"deleteCommit","branch":"main","originalHead":"h1","newHead":null,)"
              R"("recoveryReference":"r","mutationApplied":true,"outcomeKnown":false,"worktreeRefresh":"failed"},)"
              R"("warnings":[{"code":"git_worktree_refresh_failed","message":"m"},{"code":"w","message":"m2","details":"d"}]})");
}

git::reads::workspace_commit::Session two_repository_session() {
    using namespace git::reads::workspace_commit;
    Session session;
    session.plan.repositories = {{"app", "/w/app"}, {"lib", "/w/app/lib"}};
    session.plan.message = "Release";
    session.plan.push = true;
    session.plan.include_parent_references = true;
    session.plan.ordered_ids = {"lib", "app"};
    session.plan.dependency_relations = {{"app", "lib", "lib"}};
    session.plan.states["lib"] = git::reads::GitCommitState{.head = "l1"};
    session.plan.states["app"] = git::reads::GitCommitState{.head = "a1"};
    session.states = session.plan.states;
    session.results["lib"] = {false, false, "pending", ""};
    session.results["app"] = {false, false, "pending", ""};
    session.can_retry = true;
    return session;
}

TEST(AnswersGitRewrite, WorkspaceCommitSessionWritesSortedMapsAndOmitsEmptyExtras) {
    const std::string state_a = R"({"head":"a1","branch":null,"indexEntries":"","gitlinks":[],"stagedPaths":[],"conflictedPaths":[]})";
    const std::string state_l = R"({"head":"l1","branch":null,"indexEntries":"","gitlinks":[],"stagedPaths":[],"conflictedPaths":[]})";
    const std::string states = R"({"app":)" + state_a + R"(,"lib":)" + state_l + "}";
    const std::string session =
        R"({"plan":{"repositories":[{"id":"app","root":"/w/app"},{"id":"lib","root":"/w/app/lib"}],"message":"Release",)"
        R"("amend":false,"push":true,"includeParentReferences":true,"isRetry":false,"orderedIds":["lib","app"],)"
        R"("propagatedRelations":[],"dependencyRelations":[{"parent":"app","child":"lib","path":"lib"}],"states":)" +
        states + R"(,"committedIds":[],"pendingPushIds":[]},"states":)" + states +
        R"(,"results":{"app":{"committed":false,"pushed":false,"status":"pending","detail":""},)"
        R"("lib":{"committed":false,"pushed":false,"status":"pending","detail":""}},"blocked":[],"cursor":0,)"
        R"("commandFailed":false,"finished":false,"succeeded":false,"canRetry":true})";
    EXPECT_EQ(text(git::reads::encode_workspace_commit_response_value(two_repository_session())), session);
    EXPECT_EQ(text(git::reads::encode_workspace_commit_response({.session = two_repository_session(), .requires_confirmation = true})),
              R"({"session":)" + session + R"(,"reviewChanged":false,"requiresConfirmation":true})");
    git::reads::workspace_commit::WorkspaceCommitResponse asked{.session = two_repository_session(),
                                                    .push_target_questions = {{"app", "main", "origin", "origin/trunk", "trunk"}}};
    EXPECT_NE(text(git::reads::encode_workspace_commit_response(asked))
                  .find(R"("pushTargetQuestions":[{"repositoryId":"app","localBranch":"main","remote":"origin",)"
                        R"("upstream":"origin/trunk","upstreamBranch":"trunk"}]})"),
              std::string::npos);
}

TEST(AnswersGitRewrite, SessionComesBackFromTheInterface) {
    git::reads::workspace_commit::Session session = two_repository_session();
    session.plan.push_targets["app"] = {git::reads::workspace_commit::PushTargetChoice::Upstream, "origin", "trunk"};
    session.plan.path_scope = git::reads::workspace_commit::PathScope{
        .paths = {{"app", {"a.txt"}}}, .membership = git::reads::workspace_commit::MembershipScope{"cl", {{"app", {{"a.txt", "cl"}}}}}};
    json::Value encoded = git::reads::encode_workspace_commit_response_value(session);
    EXPECT_NE(text(encoded).find(R"("push":true,"pushTargets":{"app":{"choice":"upstream","remote":"origin","remoteBranch":"trunk"}},)"
                                 R"("includeParentReferences":true,"pathScope":{"include":true,"paths":{"app":["a.txt"]},)"
                                 R"("membership":{"activeId":"cl","assignments":{"app":{"a.txt":"cl"}}}},"isRetry":false)"),
              std::string::npos);
    auto decoded = codec::decode<git::reads::workspace_commit::Session>(encoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description;
    EXPECT_EQ(*decoded, session);

    json::Value repeated = encoded;
    repeated.as_object().insert("blocked", *json::parse(R"(["lib","app","lib"])"));
    auto collapsed = codec::decode<git::reads::workspace_commit::Session>(repeated);
    ASSERT_TRUE(collapsed.ok());
    EXPECT_EQ(text(*codec::encode(*collapsed).find("blocked")), R"(["app","lib"])");

    struct Case {
        const char* result;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"committed":false,"pushed":false,"status":"pending"})", "missing field `detail`"},
        {R"({"committed":1,"pushed":false,"status":"pending"})", "invalid type: integer `1`, expected a boolean"},
        {R"({"committed":false,"pushed":false,"status":"x","detail":"","extra":[]})", nullptr},
        {R"([false,false,"x"])", "invalid length 3, expected struct RepositoryResult with 4 elements"},
    };
    for (const Case& c : cases) {
        auto result = codec::decode<git::reads::workspace_commit::RepositoryResult>(*json::parse(c.result));
        if (c.failure == nullptr) {
            EXPECT_TRUE(result.ok()) << c.result;
        } else {
            ASSERT_FALSE(result.ok()) << c.result;
            EXPECT_EQ(result.error().description, c.failure);
        }
    }
}

}  // namespace
}  // namespace ombly

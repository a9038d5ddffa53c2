#include "git/reads/rebase_session.h"

#include <array>
#include <tuple>

#include "codec/codec.h"
#include "protocol/core_response.h"

namespace ombly::codec {

template <>
struct Record<git::GitInvocation> {
    using T = git::GitInvocation;
    static constexpr std::string_view name = "GitInvocation";
    static constexpr auto fields = std::tuple{
        required("arguments", &T::arguments),
        required("stdout", &T::stdout_text),
        required("stderr", &T::stderr_text),
        required("exitCode", &T::exit_code),
    };
};

// Written as the core error object that it carries.
template <>
struct Codec<git::reads::GitOperationError> {
    static json::Value encode(const git::reads::GitOperationError& in) { return encode_core_error(in.error); }
};

template <>
struct Record<git::reads::GitStashRestore> {
    using T = git::reads::GitStashRestore;
    static constexpr std::string_view name = "GitStashRestore";
    static constexpr auto fields = std::tuple{
        required("stashReference", &T::stash_reference),
        required("conflictedPaths", &T::conflicted_paths),
    };
};

template <>
struct Enum<git::reads::GitTagKind> {
    static constexpr std::array<std::string_view, 2> tokens = {"lightweight", "annotated"};
};

template <>
struct Record<git::reads::GitTagDeletion> {
    using T = git::reads::GitTagDeletion;
    static constexpr std::string_view name = "GitTagDeletion";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("deletedTarget", &T::deleted_target),
        required("kind", &T::kind),
        optional("message", &T::message),
    };
};

template <>
struct Record<git::reads::GitBranchDeletion> {
    using T = git::reads::GitBranchDeletion;
    static constexpr std::string_view name = "GitBranchDeletion";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("deletedTarget", &T::deleted_target),
    };
};

template <>
struct Enum<git::reads::WorktreeRefresh> {
    static constexpr std::array<std::string_view, 3> tokens = {"notNeeded", "ready", "failed"};
};

template <>
struct Record<git::reads::GitHistoryRewriteOutcome> {
    using T = git::reads::GitHistoryRewriteOutcome;
    static constexpr std::string_view name = "GitHistoryRewriteOutcome";
    static constexpr auto fields = std::tuple{
        required("operation", &T::operation),
        required("branch", &T::branch),
        required("originalHead", &T::original_head),
        optional("newHead", &T::new_head).null_when_none(),
        required("recoveryReference", &T::recovery_reference),
        required("mutationApplied", &T::mutation_applied),
        required("outcomeKnown", &T::outcome_known),
        required("worktreeRefresh", &T::worktree_refresh),
    };
};

template <>
struct Record<git::reads::GitCommandWarning> {
    using T = git::reads::GitCommandWarning;
    static constexpr std::string_view name = "GitCommandWarning";
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("message", &T::message),
        optional("details", &T::details),
    };
};

template <>
struct Record<git::reads::GitCommandResult> {
    using T = git::reads::GitCommandResult;
    static constexpr std::string_view name = "GitCommandResult";
    static constexpr auto fields = std::tuple{
        required("arguments", &T::arguments),
        required("output", &T::output),
        required("stdout", &T::stdout_text),
        required("stderr", &T::stderr_text),
        required("exitCode", &T::exit_code),
        required("invocations", &T::invocations),
        optional("operationError", &T::operation_error),
        optional("stashRestore", &T::stash_restore),
        optional("tagDeletion", &T::tag_deletion),
        optional("branchDeletion", &T::branch_deletion),
        optional("historyRewrite", &T::history_rewrite),
        required("warnings", &T::warnings).omit_when_empty(),
    };
};

template <>
struct Record<git::reads::GitRebaseSessionState> {
    using T = git::reads::GitRebaseSessionState;
    static constexpr std::string_view name = "GitRebaseSessionState";
    static constexpr auto fields = std::tuple{
        required("sessionId", &T::session_id),
        required("status", &T::status),
        required("branch", &T::branch),
        required("originalHead", &T::original_head),
        optional("head", &T::head).null_when_none(),
        required("recoveryReference", &T::recovery_reference),
        required("steps", &T::steps),
        required("completedSteps", &T::completed_steps),
        optional("currentCommit", &T::current_commit).null_when_none(),
        optional("currentMessage", &T::current_message).null_when_none(),
        required("conflictedPaths", &T::conflicted_paths),
        required("canContinue", &T::can_continue),
        required("canSkip", &T::can_skip),
        required("canAbort", &T::can_abort),
    };
};

template <>
struct Record<git::reads::GitRebaseControlResponse> {
    using T = git::reads::GitRebaseControlResponse;
    static constexpr std::string_view name = "GitRebaseControlResponse";
    static constexpr auto fields = std::tuple{
        required("command", &T::command),
        required("session", &T::session),
    };
};

}  // namespace ombly::codec

namespace ombly::git::reads {

json::Value encode_rebase_control_response(GitRebaseControlResponse response) { return codec::encode(response); }

json::Value encode_git_command_result(GitCommandResult result) { return codec::encode(result); }

}  // namespace ombly::git::reads

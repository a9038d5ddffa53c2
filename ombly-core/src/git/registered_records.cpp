#include "git/registered_records.h"

#include "git/execution_options_codec.h"
#include "git/reads/commit_state.h"
#include "git/reads/rebase_session.h"
#include "git/reads/rewrite_records.h"
#include "git/reads/workspace_commit_session.h"
#include "git/wire/preflight_responses.h"
#include "git/wire/read_console_records.h"
#include "git/wire/read_history_requests.h"
#include "git/wire/read_repository_requests.h"
#include "git/wire/setup.h"
#include "git/wire/watch_context.h"

namespace ombly::git {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<GitFetchOptions>(),
    registered_record<GitExecutionOptions>(),
    registered_record<git::wire::GitWatchContext>(),
    registered_record<git::reads::GitCommitGitlink>(),
    registered_record<git::reads::GitCommitState>(),
    registered_record<git::reads::GitRebaseStep>(),
    registered_record<git::reads::GitHistoryRewriteExpectation>(),
    registered_record<git::reads::workspace_commit::ConfirmedPushTarget>(),
    registered_record<git::reads::workspace_commit::MembershipScope>(),
    registered_record<git::reads::workspace_commit::PathScope>(),
    registered_record<git::reads::workspace_commit::Relation>(),
    registered_record<git::reads::workspace_commit::RepositoryBinding>(),
    registered_record<git::reads::workspace_commit::RepositoryResult>(),
    registered_record<git::reads::workspace_commit::Session>(),
    registered_record<git::reads::workspace_commit::Plan>(),
    registered_record<git::wire::GitSetupRequest>(),
    registered_record<git::wire::GitConfigureIdentityRequest>(),
    registered_record<git::wire::GitFetchPlanRequest>(),
    registered_record<git::wire::GitStatusRequest>(),
    registered_record<git::wire::GitApplyRequest>(),
    registered_record<git::wire::GitBlameRequest>(),
    registered_record<git::wire::GitCommandRequest>(),
    registered_record<git::wire::GitLineHistoryRequest>(),
    registered_record<git::wire::WorkspaceRepositoriesRequest>(),
    registered_record<git::wire::GitHistoryRequest>(),
    registered_record<git::wire::GitHistoryPageRequest>(),
    registered_record<git::wire::GitHistoryCursorCloseRequest>(),
    registered_record<git::wire::ConsoleLine>(),
    registered_record<git::wire::ConsoleRecord>(),
    registered_record<git::wire::ConsoleRemoteResult>(),
    registered_record<git::wire::GitRepositoryRootRequest>(),
    registered_record<git::wire::GitOperationStateRequest>(),
    registered_record<git::wire::GitConflictMarkerRequest>(),
    registered_record<git::wire::GitWatchContextRequest>(),
    registered_record<git::wire::GitStashesRequest>(),
    registered_record<git::wire::GitWorktreesRequest>(),
    registered_record<git::wire::GitPullRequestContextRequest>(),
    registered_record<git::wire::GitReferencesRequest>(),
    registered_record<git::wire::GitCommitRequest>(),
    registered_record<git::wire::GitCommitFilesRequest>(),
};

constexpr codec::SourceRecords kSourceRecords[] = {remote_url_records, configuration_request_records};

}  // namespace

codec::RecordFamily registered_records() { return {"git", kRecords, kSourceRecords, {}}; }

}  // namespace ombly::git

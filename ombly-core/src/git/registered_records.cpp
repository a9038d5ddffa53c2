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
    registered_record<GitWatchContext>(),
    registered_record<GitCommitGitlink>(),
    registered_record<GitCommitState>(),
    registered_record<GitRebaseStep>(),
    registered_record<GitHistoryRewriteExpectation>(),
    registered_record<workspace_commit::ConfirmedPushTarget>(),
    registered_record<workspace_commit::MembershipScope>(),
    registered_record<workspace_commit::PathScope>(),
    registered_record<workspace_commit::Relation>(),
    registered_record<workspace_commit::RepositoryBinding>(),
    registered_record<workspace_commit::RepositoryResult>(),
    registered_record<workspace_commit::Session>(),
    registered_record<workspace_commit::Plan>(),
    registered_record<GitSetupRequest>(),
    registered_record<GitConfigureIdentityRequest>(),
    registered_record<GitFetchPlanRequest>(),
    registered_record<GitStatusRequest>(),
    registered_record<GitApplyRequest>(),
    registered_record<GitBlameRequest>(),
    registered_record<GitCommandRequest>(),
    registered_record<GitLineHistoryRequest>(),
    registered_record<WorkspaceRepositoriesRequest>(),
    registered_record<GitHistoryRequest>(),
    registered_record<GitHistoryPageRequest>(),
    registered_record<GitHistoryCursorCloseRequest>(),
    registered_record<ConsoleLine>(),
    registered_record<ConsoleRecord>(),
    registered_record<ConsoleRemoteResult>(),
    registered_record<GitRepositoryRootRequest>(),
    registered_record<GitOperationStateRequest>(),
    registered_record<GitConflictMarkerRequest>(),
    registered_record<GitWatchContextRequest>(),
    registered_record<GitStashesRequest>(),
    registered_record<GitWorktreesRequest>(),
    registered_record<GitPullRequestContextRequest>(),
    registered_record<GitReferencesRequest>(),
    registered_record<GitCommitRequest>(),
    registered_record<GitCommitFilesRequest>(),
};

constexpr codec::SourceRecords kSourceRecords[] = {remote_url_records, configuration_request_records};

}  // namespace

codec::RecordFamily registered_records() { return {"git", kRecords, kSourceRecords, {}}; }

}  // namespace ombly::git

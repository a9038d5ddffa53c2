#include "codec/registered_records.h"

#include <vector>

#include "community/discourse_codec.h"
#include "debug/launch_configuration.h"
#include "document/lifecycle.h"
#include "debug/stepping_filters.h"
#include "git/execution_options_codec.h"
#include "git/reads/commit_state.h"
#include "git/wire/preflight_responses.h"
#include "git/wire/read_console_records.h"
#include "git/wire/read_history_requests.h"
#include "git/wire/read_repository_requests.h"
#include "git/wire/setup.h"
#include "git/wire/watch_context.h"
#include "git/reads/rewrite_records.h"
#include "git/reads/workspace_commit_session.h"
#include "github/github_responses.h"
#include "keymap/context_plan.h"
#include "lsp/client_diagnostic.h"
#include "lsp/positions.h"
#include "markdown/render.h"
#include "process/lifecycle_responses.h"
#include "process/termination_settings.h"
#include "remote/wire/file_metadata.h"
#include "remote/wire/host_events_codec.h"
#include "remote/wire/spawn_params_codec.h"
#include "remote/workspace.h"
#include "wire/build_argument.h"
#include "workspace/requests.h"
#include "wire/conditional_value.h"
#include "wire/conditions.h"
#include "wire/editor_action_registration.h"
#include "wire/github_pull_request_file.h"
#include "wire/native_ui_node.h"
#include "wire/public_model.h"
#include "wire/shortcut.h"
#include "diagnostics/event_codec.h"

namespace ombly::codec {

namespace {

// One line per record type whose table is in a header.
constexpr RegisteredRecord kHeaderRecords[] = {
    registered_record<GitFetchOptions>(),
    registered_record<GitWatchContext>(),
    registered_record<GitExecutionOptions>(),
    registered_record<remote::Workspace>(),
    registered_record<Condition>(),
    registered_record<ConditionalValueConditional>(),
    registered_record<BuildArgumentConditional>(),
    registered_record<diagnostics::StructuredLogEvent>(),
    registered_record<Shortcut>(),
    registered_record<GitHubPullRequestFile>(),
    registered_record<Node>(),
    registered_record<Registration>(),
    registered_record<Selector>(),
    registered_record<PublicModel>(),
    registered_record<CanonicalProject>(),
    registered_record<CanonicalTarget>(),
    registered_record<CanonicalContentRoot>(),
    registered_record<debug::DebugLaunchConfiguration>(),
    registered_record<debug::DebugSteppingFilters>(),
    registered_record<GitCommitGitlink>(),
    registered_record<GitCommitState>(),
    registered_record<GitHistoryRewriteExpectation>(),
    registered_record<LspClientDiagnostic>(),
    registered_record<LspClientDiagnosticLocation>(),
    registered_record<LspClientDiagnosticRelatedInformation>(),
    registered_record<LspPositionResponse>(),
    registered_record<LspRangeResponse>(),
    registered_record<workspace_commit::ConfirmedPushTarget>(),
    registered_record<workspace_commit::MembershipScope>(),
    registered_record<workspace_commit::PathScope>(),
    registered_record<workspace_commit::Relation>(),
    registered_record<workspace_commit::RepositoryBinding>(),
    registered_record<workspace_commit::RepositoryResult>(),
    registered_record<workspace_commit::Session>(),
    registered_record<workspace_commit::Plan>(),
    registered_record<discourse::DiscourseTopicSummary>(),
    registered_record<discourse::DiscoursePost>(),
    registered_record<discourse::DiscourseCategory>(),
    registered_record<github::GitHubRepository>(),
    registered_record<keymap::ParsedContext>(),
    registered_record<ProcessIdentity>(),
    registered_record<TerminationSettings>(),
    registered_record<remote::SpawnParams>(),
    registered_record<remote::FileChange>(),
    registered_record<remote::FileMetadata>(),
    registered_record<remote::ReadFileResult>(),
    registered_record<remote::WatchErrorEvent>(),
    registered_record<remote::WatchChangedEvent>(),
    registered_record<remote::ProcessOutputEvent>(),
    registered_record<remote::ProcessExitEvent>(),
    registered_record<remote::TerminalOutputEvent>(),
    registered_record<remote::TerminalExitEvent>(),
    registered_record<GitSetupRequest>(),
    registered_record<GitConfigureIdentityRequest>(),
    registered_record<GitFetchPlanRequest>(),
    registered_record<document::CleanState>(),
    registered_record<document::DirtyState>(),
    registered_record<document::SavingState>(),
    registered_record<document::ConflictState>(),
    registered_record<document::EditedEvent>(),
    registered_record<document::SaveStartedEvent>(),
    registered_record<document::SaveSucceededEvent>(),
    registered_record<document::SaveFailedEvent>(),
    registered_record<document::ReloadSucceededEvent>(),
    registered_record<document::DocumentLifecycleRequest>(),
    registered_record<workspace::DirectoryListingRequest>(),
    registered_record<workspace::FileReadRequest>(),
    registered_record<workspace::FileWriteRequest>(),
    registered_record<workspace::RefreshIndexingRequest>(),
    registered_record<workspace::ReleaseIndexingRequest>(),
    registered_record<workspace::ReplacementPreviewRequest>(),
    registered_record<workspace::SearchIndexRequest>(),
    registered_record<workspace::SearchIndexUpdateRequest>(),
    registered_record<workspace::SearchRequest>(),
    registered_record<workspace::WorkspaceSnapshotRequest>(),
    registered_record<markdown::MarkdownRenderRequest>(),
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

// One line per union.
constexpr RegisteredUnion kUnions[] = {
    registered_union<Conditions>(),
    registered_union<ConditionalValue>(),
    registered_union<BuildArgument>(),
    registered_union<document::DocumentLifecycleState>(),
    registered_union<document::DocumentLifecycleEvent>(),
};

std::vector<RegisteredRecord> collect() {
    std::vector<RegisteredRecord> all(std::begin(kHeaderRecords), std::end(kHeaderRecords));
    for (auto part : {core_request_records(), action_search_records(), git_rebase_records(), git_remote_url_records(), diagnostics_records(), remote_files_records()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

std::span<const RegisteredRecord> registered_records() {
    static const std::vector<RegisteredRecord> all = collect();
    return all;
}

std::span<const RegisteredUnion> registered_unions() { return kUnions; }

}  // namespace ombly::codec

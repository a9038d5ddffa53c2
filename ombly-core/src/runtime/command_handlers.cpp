#include "runtime/command_handlers.h"

#include <array>

#include "diagnostics/command_handlers.h"
#include "git/configuration.h"
#include "git/configuration_inspection.h"
#include "git/fetch_execution.h"
#include "git/git_handlers.h"
#include "git/setup.h"
#include "git/history/history_overview.h"
#include "git/history/history_page.h"
#include "git/history/history_query.h"
#include "git/history/references.h"
#include "git/history/session_store.h"
#include "git/repository/blame.h"
#include "git/repository/commit_lookup.h"
#include "git/repository/conflict_markers.h"
#include "git/repository/console_presentation.h"
#include "git/repository/git_command.h"
#include "git/repository/line_history.h"
#include "git/repository/operation_state.h"
#include "git/repository/pull_request_context.h"
#include "git/repository/stashes.h"
#include "git/repository/status.h"
#include "git/repository/watch_context.h"
#include "git/repository/workspace_repositories.h"
#include "git/repository/worktrees.h"
#include "git/repository/workspace_paths.h"
#include "git/setup.h"
#include "runtime/core_family.h"
#include "workspace/handlers.h"

namespace ombly {

namespace {

struct HandlerRow {
    CoreCommand command;
    CommandHandler handler;
};

// One row per command that this build serves.
constexpr HandlerRow kHandlers[] = {
    {CoreCommand::IdeHostControl, &serve_ide_host_control},
    {CoreCommand::CorePing, &serve_core_ping},
    {CoreCommand::SearchActions, &serve_action_search},
    {CoreCommand::GitAuthRespond, &git::serve_git_auth_respond},
    {CoreCommand::RemoteAuthRespond, &git::serve_remote_auth_respond},
    {CoreCommand::GitExecutable, &git::serve_git_executable},
    {CoreCommand::GitRemoteUrl, &git::serve_remote_url},
    {CoreCommand::GitFetchPlan, &git::serve_fetch_plan},
    {CoreCommand::GitExecutionInspect, &git::serve_execution_inspect},
    {CoreCommand::GitExecutionConfigure, &git::serve_execution_configure},
    {CoreCommand::GitRepositorySetup, &git::serve_repository_setup},
    {CoreCommand::GitInitialize, &git::serve_initialize},
    {CoreCommand::GitConfigureIdentity, &git::serve_configure_identity},
    {CoreCommand::DiagnosticsRedactText, &diagnostics::serve_redact_text},
    {CoreCommand::DiagnosticsResolveLogChannel, &diagnostics::serve_resolve_log_channel},
    {CoreCommand::DiagnosticsDrainCoreEvents, &diagnostics::serve_drain_core_events},
    {CoreCommand::DiagnosticsEncodeLogBatch, &diagnostics::serve_encode_log_batch},
    {CoreCommand::DiagnosticsPrepareLogEvent, &diagnostics::serve_prepare_log_event},
    {CoreCommand::DiagnosticsQueryLogsV2, &diagnostics::serve_query_logs_v2},
    {CoreCommand::DiagnosticsParseLogFilter, &diagnostics::serve_parse_log_filter},
    {CoreCommand::DiagnosticsComposeLogFilter, &diagnostics::serve_compose_log_filter},
    {CoreCommand::DiagnosticsQueryLogs, &diagnostics::serve_query_logs},
    {CoreCommand::DiagnosticsFormatLogRecords, &diagnostics::serve_format_log_records},
    {CoreCommand::DiagnosticsPlanLogRetention, &diagnostics::serve_plan_log_retention},
    {CoreCommand::DiagnosticsPlanLogCollection, &diagnostics::serve_plan_log_collection},
    {CoreCommand::DiagnosticsBuildManifest, &diagnostics::serve_build_manifest},
    {CoreCommand::FileRead, &workspace::serve_file_read},
    {CoreCommand::FileWrite, &workspace::serve_file_write},
    {CoreCommand::DocumentClassifyText, &workspace::serve_classify_text},
    {CoreCommand::DocumentLifecycle, &workspace::serve_document_lifecycle},
    {CoreCommand::WorkspaceSearch, &workspace::serve_search},
    {CoreCommand::MarkdownRender, &workspace::serve_markdown_render},
    {CoreCommand::WorkspaceSearchEverywhere, &workspace::serve_search_everywhere},
    {CoreCommand::WorkspaceReplacePreview, &workspace::serve_replace_preview},
    {CoreCommand::WorkspaceListDirectories, &workspace::serve_list_directories},
    {CoreCommand::WorkspaceSnapshot, &workspace::serve_snapshot},
    {CoreCommand::WorkspaceFilterChanges, &workspace::serve_filter_changes},
    {CoreCommand::WorkspaceSearchIndexWarm, &workspace::serve_search_index_warm},
    {CoreCommand::WorkspaceSearchIndexUpdate, &workspace::serve_search_index_update},
    {CoreCommand::WorkspaceSearchIndexInvalidate, &workspace::serve_search_index_invalidate},
    {CoreCommand::WorkspaceConfigureIndexing, &workspace::serve_configure_indexing},
    {CoreCommand::WorkspaceRefreshIndexing, &workspace::serve_refresh_indexing},
    {CoreCommand::WorkspaceReleaseIndexing, &workspace::serve_release_indexing},
    {CoreCommand::GitRepositoryRoot, &git::repository::serve_repository_root},
    {CoreCommand::GitStatus, &git::repository::serve_status},
    {CoreCommand::GitHistoryPage, &git::history::serve_history_page},
    {CoreCommand::GitHistoryCursorClose, &git::history::serve_history_cursor_close},
    {CoreCommand::GitReferences, &git::history::serve_references},
    {CoreCommand::GitHistory, &git::history::serve_history},
    {CoreCommand::GitHistoryQuery, &git::history::serve_history_query},
    {CoreCommand::GitOperationState, &git::repository::serve_operation_state},
    {CoreCommand::GitConflictMarkers, &git::repository::serve_conflict_markers},
    {CoreCommand::GitWatchContext, &git::repository::serve_watch_context},
    {CoreCommand::GitCommit, &git::repository::serve_commit},
    {CoreCommand::GitCommitFiles, &git::repository::serve_commit_files},
    {CoreCommand::GitStashes, &git::repository::serve_stashes},
    {CoreCommand::GitBlame, &git::repository::serve_blame},
    {CoreCommand::GitCommand, &git::repository::serve_command},
    {CoreCommand::GitApply, &git::repository::serve_apply},
    {CoreCommand::GitWorktrees, &git::repository::serve_worktrees},
    {CoreCommand::WorkspaceRepositories, &git::repository::serve_workspace_repositories},
    {CoreCommand::GitPullRequestContext, &git::repository::serve_pull_request_context},
    {CoreCommand::GitLineHistory, &git::repository::serve_line_history},
    {CoreCommand::GitConsolePresentation, &git::repository::serve_console_presentation},
};

CoreResult<json::Value> serve_not_available(CommandCall& call) { return fail(not_available(call.command)); }

constexpr std::array<CommandHandler, kCoreCommandCount> build_table() {
    std::array<CommandHandler, kCoreCommandCount> table{};
    table.fill(&serve_not_available);
    for (const HandlerRow& row : kHandlers) {
        auto& slot = table[static_cast<std::size_t>(row.command)];
        // A command served twice is a merge mistake; it must not compile.
        if (slot != &serve_not_available) throw "a command has two handler rows";
        slot = row.handler;
    }
    return table;
}

constexpr std::array<CommandHandler, kCoreCommandCount> kTable = build_table();

}  // namespace

CommandHandler built_in_handler_for(CoreCommand command) { return kTable[static_cast<std::size_t>(command)]; }

}  // namespace ombly

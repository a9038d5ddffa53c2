// The catalogue rows, sorted by name in byte order (lookup is a binary search).
#include "diagnostics/catalog.h"

namespace ombly::diagnostics::catalog {

namespace {

using K = FieldKind;
using L = LogLevel;

constexpr CatalogField kErrorStage[] = {{"error", K::Error, true}, {"stage", K::Token, true}};
constexpr CatalogField kErrorPath[] = {{"error", K::Error, true}, {"path", K::Path, true}};
constexpr CatalogField kErrorOnly[] = {{"error", K::Error, true}};
constexpr CatalogField kFailureCode[] = {{"failure_code", K::Token, true}};
constexpr CatalogField kStorageCleanup[] = {
    {"count", K::Integer, true}, {"error", K::Error, true}, {"stage", K::Token, true}};
constexpr CatalogField kRedirect[] = {{"directory", K::Path, true}, {"error", K::Error, true}};
constexpr CatalogField kDocumentSave[] = {{"document", K::Identifier, true},
                                          {"error", K::Error, true},
                                          {"revision", K::Integer, true},
                                          {"stage", K::Token, true}};
constexpr CatalogField kBuildStarted[] = {{"builder_failed_earlier", K::Boolean, false},
                                          {"marker_scope", K::Token, false},
                                          {"outcome", K::Token, false},
                                          {"recovery", K::Boolean, false},
                                          {"server", K::Identifier, true},
                                          {"waited", K::Duration, false},
                                          {"waiters", K::Integer, true}};
constexpr CatalogField kBuildFinished[] = {{"builder_failed_earlier", K::Boolean, false},
                                           {"duration", K::Duration, true},
                                           {"marker_scope", K::Token, false},
                                           {"outcome", K::Token, false},
                                           {"recovery", K::Boolean, false},
                                           {"server", K::Identifier, true},
                                           {"waited", K::Duration, false},
                                           {"waiters", K::Integer, true}};
constexpr CatalogField kBuildFailed[] = {{"builder_failed_earlier", K::Boolean, false},
                                         {"duration", K::Duration, true},
                                         {"error", K::Error, true},
                                         {"marker_scope", K::Token, false},
                                         {"outcome", K::Token, false},
                                         {"recovery", K::Boolean, false},
                                         {"server", K::Identifier, true},
                                         {"waited", K::Duration, false},
                                         {"waiters", K::Integer, true}};
constexpr CatalogField kStageChanged[] = {{"server", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kStderr[] = {
    {"diagnostic", K::Text, true}, {"server", K::Identifier, true}, {"truncated", K::Boolean, false}};
constexpr CatalogField kGrammar[] = {
    {"error", K::Error, false}, {"language", K::Label, false}, {"plugin", K::Identifier, true}};
constexpr CatalogField kSampled[] = {
    {"duration", K::Duration, false}, {"phase", K::Token, true}, {"rss", K::Unsigned, false}};

constexpr CatalogField kServerWaiters[] = {{"server", K::Identifier, true}, {"waiters", K::Integer, true}};
constexpr CatalogField kCountServer[] = {{"count", K::Integer, false}, {"server", K::Identifier, true}};
constexpr CatalogField kErrorServerStage[] = {
    {"error", K::Error, true}, {"server", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kProjectsServer[] = {{"projects", K::Integer, false}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationProjectsServer[] = {
    {"duration", K::Duration, false}, {"projects", K::Integer, false}, {"server", K::Identifier, true}};
constexpr CatalogField kFailedProjectsServer[] = {
    {"failed", K::Integer, true}, {"projects", K::Integer, false}, {"server", K::Identifier, true}};
constexpr CatalogField kErrorProjectServer[] = {
    {"error", K::Error, true}, {"project", K::Path, true}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationProjectServer[] = {
    {"duration", K::Duration, false}, {"project", K::Path, true}, {"server", K::Identifier, true}};
constexpr CatalogField kServer[] = {{"server", K::Identifier, true}};
constexpr CatalogField kServerStatus[] = {{"server", K::Identifier, true}, {"status", K::Token, true}};
constexpr CatalogField kServerWaited[] = {{"server", K::Identifier, true}, {"waited", K::Duration, true}};
constexpr CatalogField kMessageMessageTypeServer[] = {
    {"message", K::Text, true}, {"message_type", K::Token, true}, {"server", K::Identifier, true}};
constexpr CatalogField kMethodServer[] = {{"method", K::Token, true}, {"server", K::Identifier, true}};
constexpr CatalogField kLimitMethodServer[] = {
    {"limit", K::Integer, true}, {"method", K::Token, true}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationMethodServer[] = {
    {"duration", K::Duration, false}, {"method", K::Token, true}, {"server", K::Identifier, true}};
constexpr CatalogField kPidServer[] = {{"pid", K::Unsigned, false}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationServer[] = {{"duration", K::Duration, false}, {"server", K::Identifier, true}};
constexpr CatalogField kMethodReasonServer[] = {
    {"method", K::Token, true}, {"reason", K::Token, false}, {"server", K::Identifier, true}};
constexpr CatalogField kErrorServer[] = {{"error", K::Error, true}, {"server", K::Identifier, true}};
constexpr CatalogField kMessageServer[] = {{"message", K::Text, true}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationServer2[] = {{"duration", K::Duration, true}, {"server", K::Identifier, true}};
constexpr CatalogField kPathServer[] = {{"path", K::Path, true}, {"server", K::Identifier, true}};
constexpr CatalogField kPercentageServerTask[] = {
    {"percentage", K::Integer, false}, {"server", K::Identifier, true}, {"task", K::Token, true}};
constexpr CatalogField kMessageMessageTypePlugin[] = {
    {"message", K::Text, true}, {"message_type", K::Token, true}, {"plugin", K::Identifier, true}};
constexpr CatalogField kMethodPlugin[] = {{"method", K::Token, true}, {"plugin", K::Identifier, true}};
constexpr CatalogField kErrorPluginStage[] = {
    {"error", K::Error, true}, {"plugin", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kPidPlugin[] = {{"pid", K::Unsigned, false}, {"plugin", K::Identifier, true}};
constexpr CatalogField kDurationPlugin[] = {{"duration", K::Duration, false}, {"plugin", K::Identifier, true}};
constexpr CatalogField kMethodPluginReason[] = {
    {"method", K::Token, true}, {"plugin", K::Identifier, true}, {"reason", K::Token, false}};
constexpr CatalogField kPluginStage[] = {{"plugin", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kPluginWaited[] = {{"plugin", K::Identifier, true}, {"waited", K::Duration, true}};
constexpr CatalogField kErrorPlugin[] = {{"error", K::Error, true}, {"plugin", K::Identifier, true}};
constexpr CatalogField kDiagnosticPluginTruncated[] = {
    {"diagnostic", K::Text, true}, {"plugin", K::Identifier, true}, {"truncated", K::Boolean, false}};
constexpr CatalogField kMessagePlugin[] = {{"message", K::Text, true}, {"plugin", K::Identifier, true}};
constexpr CatalogField kMessageMessageTypeProvider[] = {
    {"message", K::Text, true}, {"message_type", K::Token, true}, {"provider", K::Identifier, true}};
constexpr CatalogField kMethodProvider[] = {{"method", K::Token, true}, {"provider", K::Identifier, true}};
constexpr CatalogField kErrorProviderStage[] = {
    {"error", K::Error, true}, {"provider", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kPidProvider[] = {{"pid", K::Unsigned, false}, {"provider", K::Identifier, true}};
constexpr CatalogField kDurationProvider[] = {{"duration", K::Duration, false}, {"provider", K::Identifier, true}};
constexpr CatalogField kMethodProviderReason[] = {
    {"method", K::Token, true}, {"provider", K::Identifier, true}, {"reason", K::Token, false}};
constexpr CatalogField kProviderStage[] = {{"provider", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kProviderWaited[] = {{"provider", K::Identifier, true}, {"waited", K::Duration, true}};
constexpr CatalogField kErrorProvider[] = {{"error", K::Error, true}, {"provider", K::Identifier, true}};
constexpr CatalogField kDiagnosticProviderTruncated[] = {
    {"diagnostic", K::Text, true}, {"provider", K::Identifier, true}, {"truncated", K::Boolean, false}};
constexpr CatalogField kMessageProvider[] = {{"message", K::Text, true}, {"provider", K::Identifier, true}};
constexpr CatalogField kReason[] = {{"reason", K::Token, true}};
constexpr CatalogField kPathReason[] = {{"path", K::Path, true}, {"reason", K::Token, true}};
constexpr CatalogField kFont[] = {{"font", K::Label, true}};
constexpr CatalogField kErrorModuleStage[] = {
    {"error", K::Error, true}, {"module", K::Token, true}, {"stage", K::Token, true}};
constexpr CatalogField kReasonStage[] = {{"reason", K::Token, true}, {"stage", K::Token, true}};
constexpr CatalogField kDurationErrorShell[] = {
    {"duration", K::Duration, true}, {"error", K::Error, true}, {"shell", K::Label, false}};
constexpr CatalogField kDurationShell[] = {{"duration", K::Duration, true}, {"shell", K::Label, false}};
constexpr CatalogField kShell[] = {{"shell", K::Label, false}};
constexpr CatalogField kErrorPathStage[] = {
    {"error", K::Error, true}, {"path", K::Path, false}, {"stage", K::Token, true}};
constexpr CatalogField kDocumentErrorStage[] = {
    {"document", K::Identifier, true}, {"error", K::Error, true}, {"stage", K::Token, true}};
constexpr CatalogField kDocumentRevision[] = {{"document", K::Identifier, true}, {"revision", K::Integer, true}};
constexpr CatalogField kCount[] = {{"count", K::Integer, true}};
constexpr CatalogField kDocumentRevision2[] = {{"document", K::Identifier, true}, {"revision", K::Integer, false}};
constexpr CatalogField kDocumentDurationError[] = {
    {"document", K::Identifier, false}, {"duration", K::Duration, true}, {"error", K::Error, true}};
constexpr CatalogField kDocumentDuration[] = {{"document", K::Identifier, false}, {"duration", K::Duration, true}};
constexpr CatalogField kDocument[] = {{"document", K::Identifier, false}};
constexpr CatalogField kDocumentDuration2[] = {{"document", K::Identifier, false}, {"duration", K::Duration, false}};
constexpr CatalogField kReasonServer[] = {{"reason", K::Token, true}, {"server", K::Identifier, true}};
constexpr CatalogField kDurationSignpost[] = {{"duration", K::Duration, true}, {"signpost", K::Token, true}};
constexpr CatalogField kBytesDuration[] = {{"bytes", K::Unsigned, false}, {"duration", K::Duration, true}};
constexpr CatalogField kDurationTokens[] = {{"duration", K::Duration, true}, {"tokens", K::Unsigned, false}};
constexpr CatalogField kCache[] = {{"cache", K::Token, true}};
constexpr CatalogField kCommandDuration[] = {{"command", K::Token, true}, {"duration", K::Duration, true}};
constexpr CatalogField kDurationRead[] = {{"duration", K::Duration, true}, {"read", K::Token, true}};
constexpr CatalogField kDurationFiles[] = {{"duration", K::Duration, true}, {"files", K::Unsigned, false}};
constexpr CatalogField kDurationSetting[] = {{"duration", K::Duration, true}, {"setting", K::Token, false}};
constexpr CatalogField kErrorSource[] = {{"error", K::Error, true}, {"source", K::Token, false}};
constexpr CatalogField kErrorLanguagePlugin[] = {
    {"error", K::Error, true}, {"language", K::Label, false}, {"plugin", K::Identifier, true}};
constexpr CatalogField kErrorMethodPluginStage[] = {
    {"error", K::Error, true}, {"method", K::Token, false}, {"plugin", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kCountDuration[] = {{"count", K::Integer, false}, {"duration", K::Duration, false}};
constexpr CatalogField kConfigurationDurationErrorStatus[] = {{"configuration", K::Token, false},
                                                              {"duration", K::Duration, true},
                                                              {"error", K::Error, true},
                                                              {"status", K::Token, false}};
constexpr CatalogField kConfigurationDurationStatus[] = {
    {"configuration", K::Token, false}, {"duration", K::Duration, true}, {"status", K::Token, false}};
constexpr CatalogField kConfigurationStatus[] = {{"configuration", K::Token, false}, {"status", K::Token, false}};
constexpr CatalogField kCommandDurationErrorModuleStatus[] = {{"command", K::Token, false},
                                                              {"duration", K::Duration, true},
                                                              {"error", K::Error, true},
                                                              {"module", K::Label, false},
                                                              {"status", K::Token, false}};
constexpr CatalogField kCommandDurationModuleStatus[] = {{"command", K::Token, false},
                                                         {"duration", K::Duration, true},
                                                         {"module", K::Label, false},
                                                         {"status", K::Token, false}};
constexpr CatalogField kCommandModuleStatus[] = {
    {"command", K::Token, false}, {"module", K::Label, false}, {"status", K::Token, false}};
constexpr CatalogField kDurationErrorRequest[] = {
    {"duration", K::Duration, true}, {"error", K::Error, true}, {"request", K::Token, false}};
constexpr CatalogField kDurationRequest[] = {{"duration", K::Duration, true}, {"request", K::Token, false}};
constexpr CatalogField kRequest[] = {{"request", K::Token, false}};

constexpr std::string_view kCore = kCoreOwner;
constexpr std::string_view kApp = "Ombly";

constexpr CatalogEntry kEntries[] = {
    {"agent.history.prepare_failed", "agent", "Codex history context reporting is unavailable", kErrorStage, kCore,
     L::Warn},
    {"agent.host.operation_failed", "agent", "Agent host operation failed", kErrorStage, kCore, L::Warn},
    {"agent.images.cleanup_failed", "agent", "Agent images cleanup failed", kErrorStage, "OmblyAgentConversationModule",
     L::Warn},
    {"agent.observation.start_failed", "agent", "Agent model-call observation is unavailable", kErrorStage, kCore,
     L::Warn},
    {"agent.retry.cleanup_failed", "agent", "Codex retry launcher cleanup failed", kErrorStage, kCore, L::Warn},
    {"agent.skills.cleanup_failed", "agent", "Agent skill staging cleanup failed", kErrorStage, kCore, L::Warn},
    {"agent.skills.discovery_failed", "agent", "Agent skills discovery failed", kErrorStage,
     "OmblyAgentConversationModule", L::Warn},
    {"agent.statistics.decode_failed", "agent", "Agent statistics decode failed", kErrorStage,
     "OmblyAgentConversationModule", L::Warn},
    {"app.action_search.failed", "app", "Application action search failed", kErrorStage, kApp, L::Warn},
    {"app.cache.write_failed", "app", "Generated execution cache write failed", kErrorStage, kCore, L::Warn},
    {"app.core.fallback_selected", "app", "Core fallback selected", kReason, "OmblyApplicationKernel", L::Warn},
    {"app.credentials.cleanup_failed", "app", "Application credentials cleanup failed", kErrorStage, kApp, L::Warn},
    {"app.credentials.write_failed", "app", "Credentials write failed", kErrorStage, kApp, L::Error},
    {"app.demo.failed", "app", "Demo project failed", kErrorStage, kApp, L::Error},
    {"app.diagnostics.cleanup_failed", "app", "Application diagnostics cleanup failed", kErrorStage, kApp, L::Warn},
    {"app.diagnostics.crash_skipped", "app", "Crash report {path} skipped", kPathReason, kApp, L::Warn},
    {"app.diagnostics.export_failed", "app", "Application diagnostics export failed", kErrorStage, kApp, L::Error},
    {"app.font.missing", "app", "Font {font} missing", kFont, kApp, L::Warn},
    {"app.font.registration_failed", "app", "Application font registration failed", kErrorStage, kApp, L::Warn},
    {"app.history.operation_failed", "app", "Application history operation failed", kErrorStage,
     "OmblyLocalHistoryModule", L::Warn},
    {"app.history.restore_failed", "app", "Local history restore failed", kErrorStage, "OmblyLocalHistoryModule",
     L::Error},
    {"app.ide.broker_failed", "app", "IDE MCP broker stopped unexpectedly", kErrorStage, kCore, L::Error},
    {"app.ide.connection_cleanup_failed", "app", "IDE MCP connection cleanup failed", kErrorStage, kCore, L::Warn},
    {"app.ide.request_failed", "app", "Application ide request failed", kErrorStage, kApp, L::Warn},
    {"app.indexing.rollback_failed", "app", "Indexing policy rollback failed", kErrorStage, kCore, L::Warn},
    {"app.logging.diagnostics_failed", "app", "Application logging diagnostics failed", kErrorStage, kApp, L::Warn},
    {"app.logging.redirect_failed", "app", "Application log redirect to {directory} failed", kRedirect, kApp, L::Warn},
    {"app.module.transition_failed", "app", "Module {module} transition failed", kErrorModuleStage,
     "OmblyApplicationKernel", L::Error},
    {"app.native.operation_failed", "app", "Application native operation failed", kErrorStage, "OmblyApplicationKernel",
     L::Warn},
    {"app.notification.operation_failed", "app", "Application notification operation failed", kErrorStage, kApp,
     L::Warn},
    {"app.notification.operation_rejected", "app", "Notification operation rejected", kReasonStage, kApp, L::Warn},
    {"app.process.journal_failed", "app", "Process journal failed", kErrorStage, "OmblyApplicationKernel", L::Error},
    {"app.process.watch_failed", "app", "Application process watch failed", kErrorStage, "OmblyApplicationKernel",
     L::Warn},
    {"app.search.directory_skipped", "app", "Search index directory {path} skipped", kErrorPath, kCore, L::Warn},
    {"app.session.started", "app", "Application session started", {}, kApp, L::Info},
    {"app.settings.decode_failed", "app", "Settings decode failed", kErrorStage, kApp, L::Error},
    {"app.shell.environment.failed", "app", "Shell environment resolution failed", kDurationErrorShell, kApp, L::Error},
    {"app.shell.environment.finished", "app", "Shell environment resolution finished", kDurationShell, kApp, L::Info},
    {"app.shell.environment.started", "app", "Shell environment resolution started", kShell, kApp, L::Debug},
    {"app.storage.cleanup_failed", "app", "Core storage cleanup failed", kStorageCleanup, kCore, L::Warn},
    {"app.storage.maintenance_failed", "app", "Application storage maintenance failed", kErrorStage, kApp, L::Warn},
    {"app.window.session_missing", "app", "Window session missing", {}, kApp, L::Warn},
    {"app.workbench.registration_failed", "app", "Application workbench registration failed", kErrorStage, kApp,
     L::Warn},
    {"app.workspace.directory_skipped", "app", "Workspace directory {path} skipped", kErrorPath, kCore, L::Warn},
    {"app.workspace.file_operation_failed", "app", "Workspace file operation failed", kErrorPathStage,
     "OmblyWorkspaceModule", L::Error},
    {"app.workspace.rollback_failed", "app", "Workspace rollback failed", kErrorStage, "OmblyWorkspaceModule",
     L::Error},
    {"app.workspace.scratch_cleanup_failed", "app", "Workspace scratch cleanup failed", kErrorOnly, kCore, L::Warn},
    {"debug.inspection.fallback_selected", "debug", "Debug inspection fallback selected", kReason, "OmblyDebugModule",
     L::Info},
    {"debug.session.cleanup_failed", "debug", "Debug session cleanup failed", kErrorStage, "OmblyDebugModule", L::Warn},
    {"debug.shortcut.decision_failed", "debug", "Debug shortcut decision failed", kErrorStage, "OmblyDebugModule",
     L::Warn},
    {"editor.document.header_failed", "editor", "Document {document} header failed", kDocumentErrorStage, kApp,
     L::Warn},
    {"editor.document.open_failed", "editor", "Document {document} open failed", kDocumentErrorStage, kApp, L::Error},
    {"editor.document.recovery_failed", "editor", "Document {document} recovery failed", kDocumentErrorStage, kApp,
     L::Error},
    {"editor.document.save_failed", "editor", "Document {document} revision {revision} save failed at {stage}",
     kDocumentSave, kApp, L::Error},
    {"editor.document.save_superseded", "editor", "Document {document} revision {revision} save superseded",
     kDocumentRevision, kApp, L::Info},
    {"editor.document.staging_cleanup_failed", "editor", "Document {document} staging cleanup failed",
     kDocumentErrorStage, kApp, L::Warn},
    {"editor.document.watch_failed", "editor", "Document {document} watch failed", kDocumentErrorStage, kApp, L::Warn},
    {"editor.icon.fallback_selected", "editor", "Editor icon fallback selected", kReason, kApp, L::Info},
    {"editor.preview.update_failed", "editor", "Editor preview update failed", kErrorStage, kApp, L::Warn},
    {"editor.settings_import.failed", "editor", "Editor settings import failed", kErrorStage, kApp, L::Warn},
    {"editor.settings_import.warnings_shown", "editor", "Editor settings import warnings shown", kCount, kApp, L::Info},
    {"editor.shortcuts.update_failed", "editor", "Editor shortcuts update failed", kErrorStage, kApp, L::Warn},
    {"editor.sync.edit_received", "editor", "Editor synchronisation edit received for {document}", kDocumentRevision2,
     kApp, L::Debug},
    {"editor.sync.freeze.failed", "editor", "Editor synchronisation freeze failed", kDocumentDurationError, kApp,
     L::Error},
    {"editor.sync.freeze.finished", "editor", "Editor synchronisation freeze finished", kDocumentDuration, kApp,
     L::Info},
    {"editor.sync.freeze.started", "editor", "Editor synchronisation freeze started", kDocument, kApp, L::Debug},
    {"editor.sync.unlock_failed", "editor", "Editor sync unlock failed", kErrorStage, kApp, L::Warn},
    {"editor.sync.unlock_finished", "editor", "Editor synchronisation unlock finished", kDocumentDuration2, kApp,
     L::Info},
    {"editor.syntax.configuration_failed", "editor", "Editor syntax configuration failed", kErrorStage, kApp, L::Warn},
    {"editor.text.classification_failed", "editor", "Editor text classification failed", kErrorStage, kApp, L::Warn},
    {"editor.workspace_edit.rollback_failed", "editor", "Workspace edit rollback failed", kErrorStage, kApp, L::Error},
    {"lsp.build.execution.failed", "lsp/{server}", "Language service project build for server {server} failed",
     kBuildFailed, kCore, L::Error},
    {"lsp.build.execution.finished", "lsp/{server}", "Language service project build for server {server} finished",
     kBuildFinished, kCore, L::Info},
    {"lsp.build.execution.started", "lsp/{server}", "Language service project build for server {server} started",
     kBuildStarted, kCore, L::Debug},
    {"lsp.build.waiting", "lsp/{server}", "Language service project build for server {server} waiting", kServerWaiters,
     kCore, L::Debug},
    {"lsp.cache.cleaned", "lsp/{server}", "Language server {server} cache cleaned", kCountServer,
     "OmblyLanguageIntelligenceModule", L::Info},
    {"lsp.configuration.cleaned", "lsp/{server}", "Language server {server} configuration cleaned", kCountServer, kCore,
     L::Info},
    {"lsp.configuration.cleanup_failed", "lsp/{server}", "Language server {server} configuration cleanup failed",
     kErrorServerStage, kCore, L::Warn},
    {"lsp.host.operation_failed", "lsp/{server}", "Language server {server} host operation failed", kErrorServerStage,
     "OmblyLanguageIntelligenceModule", L::Warn},
    {"lsp.maven.application_started", "lsp/{server}", "Maven configuration application started for server {server}",
     kProjectsServer, kCore, L::Info},
    {"lsp.maven.applied", "lsp/{server}", "Maven configuration applied for server {server}", kDurationProjectsServer,
     kCore, L::Info},
    {"lsp.maven.cancelled", "lsp/{server}", "Maven configuration application cancelled for server {server}",
     kProjectsServer, kCore, L::Warn},
    {"lsp.maven.configuration_updated", "lsp/{server}", "Maven configuration updated for server {server}",
     kProjectsServer, kCore, L::Info},
    {"lsp.maven.partially_applied", "lsp/{server}", "Maven configuration partially applied for server {server}",
     kFailedProjectsServer, kCore, L::Warn},
    {"lsp.maven.project_failed", "lsp/{server}", "Maven project {project} failed for server {server}",
     kErrorProjectServer, kCore, L::Warn},
    {"lsp.maven.project_finished", "lsp/{server}", "Maven project {project} finished for server {server}",
     kDurationProjectServer, kCore, L::Info},
    {"lsp.maven.settings_forwarded", "lsp/{server}", "Maven settings forwarded to server {server}", kServer, kCore,
     L::Info},
    {"lsp.maven.start_failed", "lsp/{server}", "Maven configuration application failed to start for server {server}",
     kErrorServerStage, kCore, L::Warn},
    {"lsp.maven.task_updated", "lsp/{server}", "Maven task for server {server} is {status}", kServerStatus, kCore,
     L::Info},
    {"lsp.maven.timed_out", "lsp/{server}", "Maven configuration application timed out for server {server}",
     kServerWaited, kCore, L::Warn},
    {"lsp.message.logged", "lsp/{server}", "Language server {server} logged a message", kMessageMessageTypeServer,
     kCore, L::Info},
    {"lsp.message.shown", "lsp/{server}", "Language server {server} showed a message", kMessageMessageTypeServer, kCore,
     L::Info},
    {"lsp.navigation.cache_hit", "lsp/{server}", "Navigation {method} answered from cache for server {server}",
     kMethodServer, kCore, L::Debug},
    {"lsp.navigation.limited", "lsp/{server}", "Navigation {method} results limited for server {server}",
     kLimitMethodServer, kCore, L::Warn},
    {"lsp.navigation.marker_failed", "lsp/{server}", "Navigation marker failed for server {server}", kErrorServerStage,
     kCore, L::Warn},
    {"lsp.navigation.resolved", "lsp/{server}", "Navigation {method} resolved by server {server}",
     kDurationMethodServer, kCore, L::Info},
    {"lsp.notification.received", "lsp/{server}", "Language server {server} notification {method} received",
     kMethodServer, kCore, L::Debug},
    {"lsp.process.cleanup_failed", "lsp/{server}", "Language server {server} process cleanup failed", kErrorServerStage,
     kCore, L::Warn},
    {"lsp.process.started", "lsp/{server}", "Language server {server} process started", kPidServer, kCore, L::Info},
    {"lsp.protocol.initialized", "lsp/{server}", "Language server {server} protocol initialized", kDurationServer,
     kCore, L::Info},
    {"lsp.response.skipped", "lsp/{server}", "Language server {server} response to {method} skipped",
     kMethodReasonServer, kCore, L::Debug},
    {"lsp.session.degradation_received", "lsp/{server}", "Language server {server} reported degradation {reason}",
     kReasonServer, "OmblyLanguageIntelligenceModule", L::Warn},
    {"lsp.session.issue_failed", "lsp/{server}", "Language server {server} session issue failed", kErrorServerStage,
     "OmblyLanguageIntelligenceModule", L::Error},
    {"lsp.session.stage_changed", "lsp/{server}", "Language server {server} host stage changed to {stage}",
     kStageChanged, "LanguageToolingSessionManager", L::Debug},
    {"lsp.session.updated", "lsp/{server}", "Language server {server} session updated to {stage}", kStageChanged, kCore,
     L::Debug},
    {"lsp.shutdown.timed_out", "lsp/{server}", "Language server {server} shutdown timed out", kServerWaited, kCore,
     L::Warn},
    {"lsp.stderr.read_failed", "lsp/{server}", "Language server {server} stderr read failed", kErrorServer, kCore,
     L::Warn},
    {"lsp.stderr.received", "lsp/{server}", "Language server stderr received for server {server}", kStderr, kCore,
     L::Warn},
    {"lsp.trace.received", "lsp/{server}", "Language server {server} trace received", kMessageServer, kCore, L::Debug},
    {"lsp.workspace.import_finished", "lsp/{server}", "Workspace import finished for server {server}", kDurationServer2,
     kCore, L::Info},
    {"lsp.workspace.legacy_removed", "lsp/{server}", "Legacy workspace data removed for server {server}", kPathServer,
     kCore, L::Info},
    {"lsp.workspace.progress_received", "lsp/{server}", "Workspace progress received from server {server}",
     kPercentageServerTask, kCore, L::Debug},
    {"lsp.workspace.stalled", "lsp/{server}", "Workspace import stalled for server {server}", kServerWaited, kCore,
     L::Warn},
    {"lsp.workspace.waiting", "lsp/{server}", "Waiting for the workspace of server {server}", kServerWaiters, kCore,
     L::Debug},
    {"perf.app.sampled", "perf", "Application performance sampled at {phase}", kSampled, kApp, L::Debug},
    {"perf.app.signpost_measured", "perf", "Application signpost {signpost} measured", kDurationSignpost,
     "Ombly.Monitoring", L::Debug},
    {"perf.editor.open_measured", "perf", "Editor open measured", kBytesDuration, "Ombly.Monitoring", L::Debug},
    {"perf.editor.semantic_measured", "perf", "Editor semantic highlighting measured", kDurationTokens,
     "Ombly.Monitoring", L::Debug},
    {"perf.git.cache_hit", "perf", "Git cache {cache} hit", kCache, "Ombly.Monitoring", L::Debug},
    {"perf.git.command_finished", "perf", "Git command {command} finished", kCommandDuration, "Ombly.Monitoring",
     L::Debug},
    {"perf.git.read_finished", "perf", "Git read {read} finished", kDurationRead, "Ombly.Monitoring", L::Debug},
    {"perf.git.worktree_inspected", "perf", "Git worktree inspected", kDurationFiles, "Ombly.Monitoring", L::Debug},
    {"perf.settings.latency_measured", "perf", "Settings latency measured", kDurationSetting, "Ombly.Monitoring",
     L::Debug},
    {"plugins.backend.activation_failed", "plugins/{plugin}/host", "Plugin {plugin} backend activation failed",
     kErrorPluginStage, kApp, L::Error},
    {"plugins.catalog.rejected", "plugins", "Plugin catalogue rejected", kErrorSource, kApp, L::Warn},
    {"plugins.editor.action_failed", "plugins/{plugin}/host", "Plugin {plugin} editor action failed", kErrorPluginStage,
     kApp, L::Warn},
    {"plugins.editor.actions_failed", "plugins/{plugin}/host", "Plugin {plugin} editor actions failed",
     kErrorPluginStage, kApp, L::Warn},
    {"plugins.editor.refresh_failed", "plugins/{plugin}/host", "Plugin {plugin} editor refresh failed",
     kErrorPluginStage, kApp, L::Warn},
    {"plugins.grammar.load_failed", "plugins/{plugin}/host", "Plugin {plugin} grammar failed in editor", kGrammar, kApp,
     L::Warn},
    {"plugins.grammar.rejected", "plugins/{plugin}/host", "Plugin {plugin} grammar rejected", kErrorLanguagePlugin,
     kApp, L::Warn},
    {"plugins.host.message.logged", "plugins/{plugin}/host", "Plugin {plugin} host logged a message",
     kMessageMessageTypePlugin, kCore, L::Info},
    {"plugins.host.message.shown", "plugins/{plugin}/host", "Plugin {plugin} host showed a message",
     kMessageMessageTypePlugin, kCore, L::Info},
    {"plugins.host.notification.received", "plugins/{plugin}/host",
     "Plugin {plugin} host notification {method} received", kMethodPlugin, kCore, L::Debug},
    {"plugins.host.process.cleanup_failed", "plugins/{plugin}/host", "Plugin {plugin} host process cleanup failed",
     kErrorPluginStage, kCore, L::Warn},
    {"plugins.host.process.started", "plugins/{plugin}/host", "Plugin {plugin} host process started", kPidPlugin, kCore,
     L::Info},
    {"plugins.host.protocol.initialized", "plugins/{plugin}/host", "Plugin {plugin} host protocol initialized",
     kDurationPlugin, kCore, L::Info},
    {"plugins.host.request_failed", "plugins/{plugin}/host", "Plugin {plugin} host request failed",
     kErrorMethodPluginStage, kApp, L::Warn},
    {"plugins.host.response.skipped", "plugins/{plugin}/host", "Plugin {plugin} host response to {method} skipped",
     kMethodPluginReason, kCore, L::Debug},
    {"plugins.host.session.updated", "plugins/{plugin}/host", "Plugin {plugin} host session updated to {stage}",
     kPluginStage, kCore, L::Debug},
    {"plugins.host.shutdown.timed_out", "plugins/{plugin}/host", "Plugin {plugin} host shutdown timed out",
     kPluginWaited, kCore, L::Warn},
    {"plugins.host.stderr.read_failed", "plugins/{plugin}/host", "Plugin {plugin} host stderr read failed",
     kErrorPlugin, kCore, L::Warn},
    {"plugins.host.stderr.received", "plugins/{plugin}/host", "Plugin {plugin} host stderr received",
     kDiagnosticPluginTruncated, kCore, L::Warn},
    {"plugins.host.trace.received", "plugins/{plugin}/host", "Plugin {plugin} host trace received", kMessagePlugin,
     kCore, L::Debug},
    {"plugins.lifecycle.failed", "plugins/{plugin}/host", "Plugin {plugin} lifecycle step failed", kErrorPluginStage,
     kApp, L::Error},
    {"plugins.lifecycle.started", "plugins/{plugin}/host", "Plugin {plugin} lifecycle step {stage} started",
     kPluginStage, kApp, L::Info},
    {"plugins.migration.finished", "plugins", "Plugin migration finished", kCountDuration, kApp, L::Info},
    {"plugins.migration.password_failed", "plugins", "Plugin migration password failed", kErrorStage, kApp, L::Warn},
    {"plugins.migration.state_failed", "plugins", "Plugin migration state failed", kErrorStage, kApp, L::Warn},
    {"plugins.resources.maintenance_failed", "plugins", "Plugin resources maintenance failed", kErrorStage, kApp,
     L::Warn},
    {"plugins.scan.failed", "plugins", "Plugin scan failed", kErrorStage, kApp, L::Warn},
    {"plugins.startup.rejected", "plugins/{plugin}/host", "Plugin {plugin} rejected at startup", kErrorPlugin, kApp,
     L::Warn},
    {"remote.build.cleanup_failed", "remote", "Remote build cleanup failed", kErrorStage, kApp, L::Warn},
    {"remote.client.operation_failed", "remote", "Remote client operation failed", kErrorStage, kCore, L::Warn},
    {"remote.connections.save_failed", "remote", "Remote connections save failed", kErrorStage, kApp, L::Warn},
    {"remote.directory.watch_failed", "remote", "Remote directory watch failed", kErrorStage, kApp, L::Warn},
    {"remote.forward.accept_failed", "remote", "Port forward accept failed", kErrorStage, kCore, L::Warn},
    {"remote.forward.connection_failed", "remote", "Forwarded connection failed", kErrorStage, kCore, L::Warn},
    {"remote.plugins.cleanup_failed", "remote", "Remote plugins cleanup failed", kErrorStage, kApp, L::Warn},
    {"remote.process.cleanup_failed", "remote", "Remote backend cleanup failed", kFailureCode, kCore, L::Warn},
    {"remote.resource.cleanup_failed", "remote", "Remote workspace resource cleanup failed", kErrorStage, kCore,
     L::Warn},
    {"remote.session.cleanup_failed", "remote", "Remote session cleanup failed", kErrorStage, kCore, L::Warn},
    {"remote.session.diagnostics_failed", "remote", "Remote session diagnostic reader failed", kErrorStage, kCore,
     L::Warn},
    {"remote.upload.abort_failed", "remote", "Remote upload abort failed", kFailureCode, kCore, L::Warn},
    {"remote.workspace.write_failed", "remote", "Remote workspace write failed", kErrorPathStage, kApp, L::Error},
    {"run.build.scratch_cleanup_failed", "run", "Run build scratch cleanup failed", kErrorStage, "OmblyExecutionModule",
     L::Warn},
    {"run.configuration.operation_failed", "run", "Run configuration operation failed", kErrorStage,
     "OmblyExecutionModule", L::Warn},
    {"run.configuration.write_failed", "run", "Run configuration write failed", kErrorStage, "OmblyExecutionModule",
     L::Warn},
    {"run.preparation.failed", "run", "Run preparation failed", kErrorStage, "OmblyExecutionModule", L::Error},
    {"run.process.execution.failed", "run", "Process execution failed", kConfigurationDurationErrorStatus,
     "OmblyExecutionModule", L::Error},
    {"run.process.execution.finished", "run", "Process execution finished", kConfigurationDurationStatus,
     "OmblyExecutionModule", L::Info},
    {"run.process.execution.started", "run", "Process execution started", kConfigurationStatus, "OmblyExecutionModule",
     L::Debug},
    {"run.process.io_failed", "run", "Process input or output failed", kErrorStage, "OmblyExecutionModule", L::Error},
    {"terminal.input.failed", "terminal", "Terminal input failed", kErrorStage, "OmblyTerminalModule", L::Error},
    {"terminal.renderer.fallback_selected", "terminal", "Terminal renderer fallback selected", kReason,
     "OmblyTerminalModule", L::Warn},
    {"terminal.shell.discovery_failed", "terminal", "Terminal shell discovery failed", kErrorStage,
     "OmblyTerminalModule", L::Warn},
    {"update.download.interrupted", "update", "Update download interrupted", kErrorStage, kApp, L::Warn},
    {"update.relay.start_failed", "update", "Update relay start failed", kErrorStage, kApp, L::Error},
    {"update.rollback.cleanup_failed", "update", "Update rollback cleanup failed", kErrorStage, kApp, L::Warn},
    {"update.rollback.preparation_failed", "update", "Update rollback preparation failed", kErrorStage, kApp, L::Error},
    {"update.source.probe_failed", "update", "Update source probe failed", kErrorStage, kApp, L::Warn},
    {"vcs.authentication.response_failed", "vcs/git", "Git authentication response failed", kErrorStage, kCore,
     L::Warn},
    {"vcs.commit.cleanup_failed", "vcs", "Temporary Git commit reference cleanup failed", kErrorStage, kCore, L::Warn},
    {"vcs.git.command.failed", "vcs", "Git command failed", kCommandDurationErrorModuleStatus, "OmblyGitModule",
     L::Error},
    {"vcs.git.command.finished", "vcs", "Git command finished", kCommandDurationModuleStatus, "OmblyGitModule",
     L::Info},
    {"vcs.git.command.started", "vcs", "Git command started", kCommandModuleStatus, "OmblyGitModule", L::Debug},
    {"vcs.git.request.failed", "vcs", "Git request failed", kDurationErrorRequest, "OmblyGitModule", L::Error},
    {"vcs.git.request.finished", "vcs", "Git request finished", kDurationRequest, "OmblyGitModule", L::Info},
    {"vcs.git.request.started", "vcs", "Git request started", kRequest, "OmblyGitModule", L::Debug},
    {"vcs.history.cleanup_failed", "vcs", "Git history cleanup failed", kErrorStage, kCore, L::Warn},
    {"vcs.history.read_failed", "vcs", "Git history diagnostic read failed", kErrorStage, kCore, L::Warn},
    {"vcs.history_action_capabilities.failed", "vcs", "Version control history action capabilities failed", kErrorStage,
     "OmblyGitModule", L::Warn},
    {"vcs.history_date_query.failed", "vcs", "Version control history date query failed", kErrorStage, "OmblyGitModule",
     L::Warn},
    {"vcs.host.cleanup_failed", "vcs/git", "Git host cleanup failed", kErrorStage, kCore, L::Warn},
    {"vcs.message.logged", "vcs/{provider}", "Version control provider {provider} logged a message",
     kMessageMessageTypeProvider, kCore, L::Info},
    {"vcs.message.shown", "vcs/{provider}", "Version control provider {provider} showed a message",
     kMessageMessageTypeProvider, kCore, L::Info},
    {"vcs.notification.received", "vcs/{provider}",
     "Version control provider {provider} notification {method} received", kMethodProvider, kCore, L::Debug},
    {"vcs.process.cleanup_failed", "vcs/{provider}", "Version control provider {provider} process cleanup failed",
     kErrorProviderStage, kCore, L::Warn},
    {"vcs.process.started", "vcs/{provider}", "Version control provider {provider} process started", kPidProvider,
     kCore, L::Info},
    {"vcs.protocol.initialized", "vcs/{provider}", "Version control provider {provider} protocol initialized",
     kDurationProvider, kCore, L::Info},
    {"vcs.response.skipped", "vcs/{provider}", "Version control provider {provider} response to {method} skipped",
     kMethodProviderReason, kCore, L::Debug},
    {"vcs.roots.fallback_selected", "vcs", "Version control roots fallback selected", kReason, "OmblyGitModule",
     L::Info},
    {"vcs.session.updated", "vcs/{provider}", "Version control provider {provider} session updated to {stage}",
     kProviderStage, kCore, L::Debug},
    {"vcs.shelf.operation_failed", "vcs", "Shelf operation failed", kErrorStage, "OmblyGitModule", L::Error},
    {"vcs.shutdown.timed_out", "vcs/{provider}", "Version control provider {provider} shutdown timed out",
     kProviderWaited, kCore, L::Warn},
    {"vcs.stderr.read_failed", "vcs/{provider}", "Version control provider {provider} stderr read failed",
     kErrorProvider, kCore, L::Warn},
    {"vcs.stderr.received", "vcs/{provider}", "Version control provider {provider} stderr received",
     kDiagnosticProviderTruncated, kCore, L::Warn},
    {"vcs.trace.received", "vcs/{provider}", "Version control provider {provider} trace received", kMessageProvider,
     kCore, L::Debug},
};

}  // namespace

std::span<const CatalogEntry> entries() { return kEntries; }

}  // namespace ombly::diagnostics::catalog

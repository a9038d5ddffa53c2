#include "runtime/core_command.h"

#include <algorithm>
#include <array>

namespace ombly {
namespace {

constexpr std::size_t kMinNameLength = 8;
constexpr std::size_t kMaxNameLength = 44;

struct CommandRow {
    CoreCommand command;
    std::string_view name;
    PayloadPolicy policy;
};

constexpr PayloadPolicy decoded(std::string_view message) { return {PayloadRule::Decoded, message, true, {}}; }
constexpr PayloadPolicy decoded_without_details(std::string_view message) {
    return {PayloadRule::Decoded, message, false, {}};
}
constexpr PayloadPolicy required_text(std::string_view message, std::string_view key) {
    return {PayloadRule::RequiredText, message, false, key};
}
constexpr PayloadPolicy whole() { return {PayloadRule::Whole, {}, false, {}}; }
constexpr PayloadPolicy unread() { return {PayloadRule::Unread, {}, false, {}}; }

using C = CoreCommand;

// One row per command in id order: the command names and the payload messages.
constexpr std::array<CommandRow, kCoreCommandCount> kRows{{
    {C::IdeHostControl, "ideHost.control", unread()},
    {C::CorePing, "core.ping", unread()},
    {C::SearchActions, "search.actions", whole()},
    {C::AgentStatus, "agent.status", whole()},
    {C::AgentInstructionsRead, "agent.instructions.read", whole()},
    {C::AgentInstructionsSave, "agent.instructions.save", whole()},
    {C::AgentInstructionsShared, "agent.instructions.shared", whole()},
    {C::AgentSkills, "agent.skills", whole()},
    {C::AgentHooks, "agent.hooks", whole()},
    {C::AgentInstall, "agent.install", whole()},
    {C::AgentUninstall, "agent.uninstall", whole()},
    {C::AgentInstallCli, "agent.installCli", whole()},
    {C::AgentParseProviderConfiguration, "agent.parseProviderConfiguration", whole()},
    {C::AiCommitInputBudget, "ai.commitInputBudget", whole()},
    {C::AiPlanCommit, "ai.planCommit", whole()},
    {C::AiDecodeCommitMessage, "ai.decodeCommitMessage", whole()},
    {C::McpParseConfiguration, "mcp.parseConfiguration", whole()},
    {C::McpParseRegistry, "mcp.parseRegistry", whole()},
    {C::McpFeaturedRegistry, "mcp.featuredRegistry", unread()},
    {C::McpPlanWrite, "mcp.planWrite", whole()},
    {C::McpProbe, "mcp.probe", whole()},
    {C::McpToolPolicy, "mcp.toolPolicy", whole()},
    {C::McpCommandLine, "mcp.commandLine", whole()},
    {C::PluginsDeclarativeValidate, "plugins.declarative.validate", whole()},
    {C::PluginsNativeUIValidateData, "plugins.nativeUI.validateData", whole()},
    {C::PluginsDeclarativeRunPlan, "plugins.declarative.runPlan", whole()},
    {C::PluginsDeclarativeDiscoverTests, "plugins.declarative.discoverTests", whole()},
    {C::PluginsDeclarativeTestPlan, "plugins.declarative.testPlan", whole()},
    {C::PluginsDeclarativeLanguageServerLaunchPlan, "plugins.declarative.languageServerLaunchPlan", whole()},
    {C::DebugAdaptersStartArguments, "debug.adapters.startArguments", whole()},
    {C::DebugValidateAdapterEndpoint, "debug.validateAdapterEndpoint", whole()},
    {C::DebugAdaptersExecutablePlan, "debug.adapters.executablePlan", whole()},
    {C::DebugTransportPolicy, "debug.transport.policy", whole()},
    {C::DebugTransportHandle, "debug.transport.handle", whole()},
    {C::DebugTransportRelease, "debug.transport.release", whole()},
    {C::PluginsDeclarativeCheckRuntimeVersion, "plugins.declarative.checkRuntimeVersion", whole()},
    {C::PluginsDeclarativeResolveSettings, "plugins.declarative.resolveSettings", whole()},
    {C::PluginsDeclarativeWorkspaceConfiguration, "plugins.declarative.workspaceConfiguration", whole()},
    {C::PluginsDeclarativeDecodeGrammar, "plugins.declarative.decodeGrammar", whole()},
    {C::PluginsEditorActionsDecode, "plugins.editorActions.decode", whole()},
    {C::KeymapDecodeImport, "keymap.decodeImport", whole()},
    {C::KeymapPlanImportSources, "keymap.planImportSources", whole()},
    {C::KeymapPlanImportBindings, "keymap.planImportBindings", whole()},
    {C::DebugStartOrContinue, "debug.startOrContinue", whole()},
    {C::ToolchainsRegistry, "toolchains.registry", whole()},
    {C::ToolchainsDecodeReply, "toolchains.decodeReply", whole()},
    {C::ToolchainsFailureReply, "toolchains.failureReply", whole()},
    {C::ToolchainsResolvePins, "toolchains.resolvePins", whole()},
    {C::ToolchainsResolve, "toolchains.resolve", whole()},
    {C::ToolchainsCheckVersion, "toolchains.checkVersion", whole()},
    {C::ToolchainsDiscoveryPlan, "toolchains.discoveryPlan", whole()},
    {C::ToolchainsCandidates, "toolchains.candidates", whole()},
    {C::BuildDetect, "build.detect", whole()},
    {C::BuildInvocationPlan, "build.invocationPlan", whole()},
    {C::BuildCheckToolVersion, "build.checkToolVersion", whole()},
    {C::BuildResolveOptions, "build.resolveOptions", whole()},
    {C::BuildModelPlan, "build.modelPlan", whole()},
    {C::BuildTaskPlan, "build.taskPlan", whole()},
    {C::BuildTestPlan, "build.testPlan", whole()},
    {C::BuildPrepareRunPlan, "build.prepareRunPlan", whole()},
    {C::BuildResolveModelInputs, "build.resolveModelInputs", whole()},
    {C::BuildPrepareDebugPlan, "build.prepareDebugPlan", whole()},
    {C::BuildDecodeDebugPreparation, "build.decodeDebugPreparation", whole()},
    {C::BuildDecodeRunPreparation, "build.decodeRunPreparation", whole()},
    {C::BuildTestDiscoveryPlan, "build.testDiscoveryPlan", whole()},
    {C::BuildDecodeTestDiscovery, "build.decodeTestDiscovery", whole()},
    {C::BuildDependencyPlan, "build.dependencyPlan", whole()},
    {C::BuildDecodeModel, "build.decodeModel", whole()},
    {C::BuildDecodeTestResults, "build.decodeTestResults", whole()},
    {C::BuildDecodeDiagnostics, "build.decodeDiagnostics", whole()},
    {C::BuildDecodeDependencies, "build.decodeDependencies", whole()},
    {C::BuildSyncFingerprint, "build.syncFingerprint", whole()},
    {C::BuildLanguageImport, "build.languageImport", whole()},
    {C::VcsDetectRoots, "vcs.detectRoots", whole()},
    {C::VcsOwnerOf, "vcs.ownerOf", whole()},
    {C::VcsDecodeReply, "vcs.decodeReply", whole()},
    {C::ProjectGeneratorCatalog, "project.generatorCatalog", whole()},
    {C::ProjectGeneratorForm, "project.generatorForm", whole()},
    {C::ProjectGenerationPlan, "project.generationPlan", whole()},
    {C::ProjectCheckName, "project.checkName", whole()},
    {C::ProjectExtractArchive, "project.extractArchive", whole()},
    {C::PluginsMarketplaceValidateIndex, "plugins.marketplace.validateIndex", whole()},
    {C::PluginsMarketplaceResolveSource, "plugins.marketplace.resolveSource", whole()},
    {C::PluginsMarketplaceInstallReview, "plugins.marketplace.installReview", whole()},
    {C::CommunityDiscourseAuthBegin, "community.discourse.auth.begin", decoded("Invalid Discourse authorization request")},
    {C::CommunityDiscourseAuthComplete, "community.discourse.auth.complete", decoded("Invalid Discourse authorization callback")},
    {C::CommunityDiscourseTopics, "community.discourse.topics", decoded("Invalid Discourse topics request")},
    {C::CommunityDiscourseTopic, "community.discourse.topic", decoded("Invalid Discourse topic request")},
    {C::CommunityDiscourseCategories, "community.discourse.categories", decoded("Invalid Discourse categories request")},
    {C::CommunityDiscourseSearch, "community.discourse.search", decoded("Invalid Discourse search request")},
    {C::CommunityDiscourseAuthRevoke, "community.discourse.auth.revoke", decoded("Invalid Discourse revoke request")},
    {C::WorkspaceSnapshot, "workspace.snapshot", decoded("Invalid workspace snapshot request")},
    {C::WorkspaceConfigureIndexing, "workspace.configureIndexing", decoded("Invalid indexing policy")},
    {C::WorkspaceRefreshIndexing, "workspace.refreshIndexing", decoded("Invalid indexing refresh")},
    {C::WorkspaceReleaseIndexing, "workspace.releaseIndexing", decoded("Invalid indexing release")},
    {C::WorkspaceListDirectories, "workspace.listDirectories", decoded("Invalid directory listing request")},
    {C::WorkspaceFilterChanges, "workspace.filterChanges", decoded("Invalid workspace event paths")},
    {C::WorkspaceRepositories, "workspace.repositories", decoded("Invalid workspace repositories request")},
    {C::WorkspaceSearchIndexWarm, "workspace.searchIndex.warm", decoded("Invalid search index request")},
    {C::WorkspaceSearchIndexUpdate, "workspace.searchIndex.update", decoded("Invalid search index update")},
    {C::WorkspaceSearchIndexInvalidate, "workspace.searchIndex.invalidate", decoded("Invalid search index request")},
    {C::WorkspaceSearch, "workspace.search", decoded("Invalid search request")},
    {C::WorkspaceSearchEverywhere, "workspace.searchEverywhere", decoded("Invalid Search Everywhere request")},
    {C::WorkspaceReplacePreview, "workspace.replacePreview", decoded("Invalid replacement preview request")},
    {C::FileRead, "file.read", decoded("Invalid file read request")},
    {C::FileWrite, "file.write", decoded("Invalid file write request")},
    {C::DocumentLifecycle, "document.lifecycle", decoded("Invalid document lifecycle request")},
    {C::DocumentClassifyText, "document.classifyText", required_text("Decoded document text is required", "text")},
    {C::HistoryRecord, "history.record", decoded("Invalid history record request")},
    {C::HistoryEntries, "history.entries", decoded("Invalid history entries request")},
    {C::HistoryContent, "history.content", decoded("Invalid history content request")},
    {C::HistoryRelocate, "history.relocate", decoded("Invalid history relocate request")},
    {C::HistoryRename, "history.rename", decoded("Invalid history rename request")},
    {C::HistoryDelete, "history.delete", decoded("Invalid history delete request")},
    {C::HistoryIgnorePreview, "history.ignorePreview", decoded("Invalid history ignore preview request")},
    {C::HistoryUsage, "history.usage", decoded("Invalid history usage request")},
    {C::HistoryClear, "history.clear", decoded("Invalid history clear request")},
    {C::MavenScan, "maven.scan", decoded("Invalid Maven scan request")},
    {C::MavenLaunchPlan, "maven.launchPlan", decoded("Invalid Maven launch-plan request")},
    {C::ExecutionPlanLaunchCommand, "execution.planLaunchCommand", decoded("Invalid Java launch-command request")},
    {C::ExecutionResolveEnvironment, "execution.resolveEnvironment", decoded("Invalid launch environment request")},
    {C::ProcessLifecycleResolve, "processLifecycle.resolve", decoded("Invalid process lifecycle request")},
    {C::ProcessLifecycleInventory, "processLifecycle.inventory", decoded("Invalid process inventory request")},
    {C::ProcessLifecycleSettle, "processLifecycle.settle", decoded("Invalid process lifecycle settlement request")},
    {C::MavenDependencyPlan, "maven.dependencyPlan", decoded("Invalid Maven dependency-plan request")},
    {C::MavenDependencies, "maven.dependencies", decoded("Invalid Maven dependencies request")},
    {C::MavenDiagnostics, "maven.diagnostics", decoded("Invalid Maven diagnostics request")},
    {C::MavenTestResults, "maven.testResults", decoded("Invalid Maven test-results request")},
    {C::MarkdownRender, "markdown.render", decoded("Invalid Markdown render request")},
    {C::KeymapParseContext, "keymap.parseContext", decoded_without_details("Invalid keymap parse request")},
    {C::KeymapEvaluateContext, "keymap.evaluateContext", decoded_without_details("Invalid keymap evaluation request")},
    {C::DebugCreateSession, "debug.createSession", decoded("Invalid debug create-session request")},
    {C::DebugLaunch, "debug.launch", decoded("Invalid debug launch request")},
    {C::DebugJavaTestLaunch, "debug.javaTestLaunch", decoded("Invalid Java test debug launch request")},
    {C::DebugSteppingFilters, "debug.steppingFilters", decoded("Invalid debug stepping-filters request")},
    {C::DebugRelocateBreakpoints, "debug.relocateBreakpoints", decoded("Invalid debug relocate-breakpoints request")},
    {C::DebugSetBreakpoints, "debug.setBreakpoints", decoded("Invalid debug set-breakpoints request")},
    {C::DebugSetExceptionBreakpoints, "debug.setExceptionBreakpoints", decoded("Invalid debug set-exception-breakpoints request")},
    {C::DebugSetFunctionBreakpoints, "debug.setFunctionBreakpoints", decoded("Invalid debug set-function-breakpoints request")},
    {C::DebugSetInstructionBreakpoints, "debug.setInstructionBreakpoints", decoded("Invalid debug set-instruction-breakpoints request")},
    {C::DebugDataBreakpointInfo, "debug.dataBreakpointInfo", decoded("Invalid debug data-breakpoint-info request")},
    {C::DebugSetDataBreakpoints, "debug.setDataBreakpoints", decoded("Invalid debug set-data-breakpoints request")},
    {C::DebugSetVariable, "debug.setVariable", decoded("Invalid debug set-variable request")},
    {C::DebugCancelOperation, "debug.cancelOperation", decoded("Invalid debug cancel-operation request")},
    {C::DebugExecute, "debug.execute", decoded("Invalid debug execute request")},
    {C::DebugInspect, "debug.inspect", decoded("Invalid debug inspect request")},
    {C::DebugReceive, "debug.receive", decoded("Invalid debug receive request")},
    {C::DebugRunInTerminalResponse, "debug.runInTerminalResponse", decoded("Invalid debug run-in-terminal response")},
    {C::DebugStartDebuggingResponse, "debug.startDebuggingResponse", decoded("Invalid debug start-debugging response")},
    {C::DebugDisconnect, "debug.disconnect", decoded("Invalid debug disconnect request")},
    {C::DebugDestroySession, "debug.destroySession", decoded("Invalid debug destroy-session request")},
    {C::LspApplyTextEdits, "lsp.applyTextEdits", decoded("Invalid LSP text edit request")},
    {C::EditorLineEdit, "editor.lineEdit", decoded("Invalid editor line edit request")},
    {C::EditorLineCommentToken, "editor.lineCommentToken", decoded("Invalid editor line comment token request")},
    {C::NetworkProxyPolicy, "network.proxyPolicy", decoded("Invalid network proxy policy request")},
    {C::LspPlainSnippet, "lsp.plainSnippet", decoded("Invalid LSP snippet request")},
    {C::LspBuiltinCompletions, "lsp.builtinCompletions", decoded("Invalid LSP completion request")},
    {C::LspBuiltinHover, "lsp.builtinHover", decoded("Invalid LSP hover request")},
    {C::LspBuiltinNavigation, "lsp.builtinNavigation", decoded("Invalid LSP navigation request")},
    {C::LspStartServer, "lsp.startServer", decoded("Invalid LSP start-server request")},
    {C::LspJdtWorkspaceKey, "lsp.jdtWorkspaceKey", decoded("Invalid JDT LS workspace-key request")},
    {C::JavaWorkspacePolicy, "java.workspacePolicy", decoded("Invalid Java workspace-policy request")},
    {C::JavaRunMarkers, "java.runMarkers", decoded("Invalid Java Run-marker request")},
    {C::JavaJdtCacheRetention, "java.jdtCacheRetention", decoded("Invalid JDT LS cache-retention request")},
    {C::JavaJdtWorkspaceFingerprint, "java.jdtWorkspaceFingerprint", decoded("Invalid JDT LS workspace-fingerprint request")},
    {C::LspStopServer, "lsp.stopServer", decoded("Invalid LSP stop-server request")},
    {C::LspRetryMavenProfiles, "lsp.retryMavenProfiles", decoded("Invalid Maven profile retry request")},
    {C::LspUpdateMavenConfiguration, "lsp.updateMavenConfiguration", decoded("Invalid Maven configuration update request")},
    {C::LspUpdateWorkspaceConfiguration, "lsp.updateWorkspaceConfiguration", decoded("Invalid workspace configuration update request")},
    {C::LspSyncDocument, "lsp.syncDocument", decoded("Invalid LSP sync-document request")},
    {C::LspSaveDocument, "lsp.saveDocument", decoded("Invalid LSP save-document request")},
    {C::LspWorkspaceFilesChanged, "lsp.workspaceFilesChanged", decoded("Invalid LSP workspace-files-changed request")},
    {C::LspCloseDocument, "lsp.closeDocument", decoded("Invalid LSP close-document request")},
    {C::LspRequest, "lsp.request", decoded("Invalid semantic LSP request")},
    {C::LspBuildRequest, "lsp.buildRequest", decoded("Invalid build-provider request")},
    {C::LspVcsRequest, "lsp.vcsRequest", decoded("Invalid VCS-provider request")},
    {C::LspToolchainRequest, "lsp.toolchainRequest", decoded("Invalid toolchain-provider request")},
    {C::LspKeymapImportRequest, "lsp.keymapImportRequest", decoded("Invalid shortcut import request")},
    {C::LspFunctionRequest, "lsp.functionRequest", decoded("Invalid plugin-function request")},
    {C::LspHostResponse, "lsp.hostResponse", decoded("Invalid host-service response")},
    {C::LspHostNotify, "lsp.hostNotify", decoded("Invalid host notification")},
    {C::JavaNavigationMarkers, "java.navigationMarkers", decoded("Invalid Java navigation-markers request")},
    {C::JavaPrepareLaunch, "java.prepareLaunch", decoded("Invalid Java launch preparation request")},
    {C::JavaResolveNavigation, "java.resolveNavigation", decoded("Invalid Java resolve-navigation request")},
    {C::LspCancelOperation, "lsp.cancelOperation", decoded("Invalid LSP cancellation request")},
    {C::LspPollEvents, "lsp.pollEvents", decoded("Invalid LSP poll-events request")},
    {C::LspWaitEvents, "lsp.waitEvents", decoded("Invalid LSP wait-events request")},
    {C::LspSetDetailedDiagnostics, "lsp.setDetailedDiagnostics", decoded_without_details("Invalid detailed diagnostics request")},
    {C::LspDestroyServer, "lsp.destroyServer", decoded("Invalid LSP destroy-server request")},
    {C::RunConfigInspect, "runConfig.inspect", decoded("Invalid run configuration inspect request")},
    {C::RunConfigSelectJava, "runConfig.selectJava", decoded("Invalid Java selection request")},
    {C::RunConfigGenerate, "runConfig.generate", decoded("Invalid run configuration generate request")},
    {C::RunConfigResolve, "runConfig.resolve", decoded("Invalid run configuration resolve request")},
    {C::RunConfigUpdateOptions, "runConfig.updateOptions", decoded("Invalid run options request")},
    {C::RunConfigSaveEditorChanges, "runConfig.saveEditorChanges", decoded("Invalid run configuration editor request")},
    {C::RunConfigCreateUserConfiguration, "runConfig.createUserConfiguration", decoded("Invalid user configuration request")},
    {C::RunConfigCreateLaunchPlan, "runConfig.createLaunchPlan", decoded("Invalid launch plan request")},
    {C::JavaCodeVision, "java.codeVision", decoded("Invalid Java code vision request")},
    {C::JavaClassName, "java.className", decoded("Invalid Java class name request")},
    {C::JavaSourceDefinition, "java.sourceDefinition", decoded("Invalid Java source definition request")},
    {C::JavaServerPort, "java.serverPort", decoded("Invalid Java server port request")},
    {C::JavaStructure, "java.structure", decoded("Invalid Java structure request")},
    {C::SpringIndex, "spring.index", decoded("Invalid Spring index request")},
    {C::MybatisIndex, "mybatis.index", decoded("Invalid MyBatis index request")},
    {C::GitStatus, "git.status", decoded("Invalid Git status request")},
    {C::GitUntrackedDirectory, "git.untrackedDirectory", decoded("Invalid Git untracked directory request")},
    {C::GitCommitState, "git.commitState", decoded("Invalid commit state request")},
    {C::GitWorkspaceCommitPrepare, "git.workspaceCommitPrepare", decoded("Invalid workspace commit request")},
    {C::GitWorkspaceCommitStep, "git.workspaceCommitStep", decoded("Invalid workspace commit request")},
    {C::GitWatchContext, "git.watchContext", decoded("Invalid Git watch context request")},
    {C::GitWorktrees, "git.worktrees", decoded("Invalid Git worktrees request")},
    {C::GitPullRequestContext, "git.pullRequestContext", decoded("Invalid Git pull request context request")},
    {C::GitCommand, "git.command", decoded("Invalid Git command request")},
    {C::GitRepositoryRoot, "git.repositoryRoot", decoded("Invalid Git repository root request")},
    {C::GitWrite, "git.write", decoded("Invalid Git write request")},
    {C::GitRollbackPlan, "git.rollbackPlan", whole()},
    {C::GitRollbackPrepare, "git.rollbackPrepare", whole()},
    {C::GitPrepareCommitSelection, "git.prepareCommitSelection", whole()},
    {C::GitReconcileDeletedSelection, "git.reconcileDeletedSelection", whole()},
    {C::GitChangelists, "git.changelists", whole()},
    {C::GitConsolePresentation, "git.consolePresentation", decoded("Invalid Git console snapshot")},
    {C::GitRemoteUrl, "git.remoteUrl", whole()},
    {C::GitFetchPlan, "git.fetchPlan", decoded("Invalid Fetch plan request")},
    {C::GitExecutable, "git.executable", unread()},
    {C::GitExecutionInspect, "git.executionInspect", whole()},
    {C::GitExecutionConfigure, "git.executionConfigure", whole()},
    {C::GitAuthRespond, "git.authRespond", decoded_without_details("Invalid Git authentication response")},
    {C::RemoteProbe, "remote.probe", decoded("Invalid remote probe request")},
    {C::RemoteAuthRespond, "remote.authRespond", decoded_without_details("Invalid remote authentication response")},
    {C::RemoteConnect, "remote.connect", decoded("Invalid remote connect request")},
    {C::RemoteReadDir, "remote.readDir", decoded("Invalid remote directory request")},
    {C::RemoteDisconnect, "remote.disconnect", decoded("Invalid remote disconnect request")},
    {C::RemoteCloseAll, "remote.closeAll", unread()},
    {C::RemoteReadFile, "remote.readFile", decoded("Invalid remote file request")},
    {C::RemoteWriteFile, "remote.writeFile", decoded("Invalid remote file request")},
    {C::RemoteHostRequest, "remote.hostRequest", decoded("Invalid workspace host request")},
    {C::RemoteRunProcess, "remote.runProcess", decoded("Invalid workspace host request")},
    {C::RemoteCaptureProcess, "remote.captureProcess", decoded("Invalid host capture request")},
    {C::RemoteRunTerminal, "remote.runTerminal", decoded("Invalid workspace host request")},
    {C::RemoteRunWatch, "remote.runWatch", decoded("Invalid workspace host request")},
    {C::RemoteUploadFile, "remote.uploadFile", decoded("Invalid upload request")},
    {C::RemoteHostInfo, "remote.hostInfo", required_text("Missing host session", "sessionId")},
    {C::GitRepositorySetup, "git.repositorySetup", decoded("Invalid Git setup request")},
    {C::GitInitialize, "git.initialize", decoded("Invalid Git setup request")},
    {C::GitConfigureIdentity, "git.configureIdentity", decoded("Invalid Git setup request")},
    {C::GitHistoryRewritePreview, "git.historyRewritePreview", decoded("Invalid history rewrite preview request")},
    {C::GitHistoryActionCapabilities, "git.historyActionCapabilities", whole()},
    {C::GitRebasePreview, "git.rebasePreview", decoded("Invalid rebase preview request")},
    {C::GitRebaseStart, "git.rebaseStart", decoded("Invalid rebase start request")},
    {C::GitRebaseSession, "git.rebaseSession", decoded("Invalid rebase session request")},
    {C::GitRebaseControl, "git.rebaseControl", decoded("Invalid rebase control request")},
    {C::GitPatchExport, "git.patchExport", decoded("Invalid patch export request")},
    {C::GitPatchPreview, "git.patchPreview", decoded("Invalid patch preview request")},
    {C::GitPatchApply, "git.patchApply", decoded("Invalid patch apply request")},
    {C::GitDiff, "git.diff", decoded("Invalid Git diff request")},
    {C::GitParsePatch, "git.parsePatch", whole()},
    {C::GitApply, "git.apply", decoded("Invalid Git apply request")},
    {C::GitHistory, "git.history", decoded("Invalid Git history request")},
    {C::GitHistoryQuery, "git.historyQuery", whole()},
    {C::GitReferences, "git.references", decoded("Invalid Git references request")},
    {C::GitHistoryPage, "git.historyPage", decoded("Invalid Git history page request")},
    {C::GitHistoryCursorClose, "git.historyCursorClose", decoded("Invalid Git history cursor close request")},
    {C::GitPushPreview, "git.pushPreview", decoded("Invalid Git push preview request")},
    {C::GitCommit, "git.commit", decoded("Invalid Git commit request")},
    {C::GitCommitFiles, "git.commitFiles", decoded("Invalid Git commit files request")},
    {C::GitComparison, "git.comparison", decoded("Invalid Git comparison request")},
    {C::GitStashes, "git.stashes", decoded("Invalid Git stashes request")},
    {C::GitCheckoutPreflight, "git.checkoutPreflight", decoded("Invalid Git checkout preflight request")},
    {C::GitPullPreflight, "git.pullPreflight", decoded("Invalid Git pull preflight request")},
    {C::GitIntegrationPreflight, "git.integrationPreflight", decoded("Invalid Git integration preflight request")},
    {C::GitConflictMarkers, "git.conflictMarkers", decoded("Invalid Git conflict marker request")},
    {C::GitOperationState, "git.operationState", decoded("Invalid Git operation state request")},
    {C::GitBlame, "git.blame", decoded("Invalid Git blame request")},
    {C::GitLineHistory, "git.lineHistory", decoded("Invalid Git line history request")},
    {C::GithubParseRemote, "github.parseRemote", decoded("Invalid GitHub remote request")},
    {C::GithubRequestPlan, "github.requestPlan", decoded("Invalid GitHub request plan")},
    {C::GithubNormalizeResponse, "github.normalizeResponse", decoded("Invalid GitHub response")},
    {C::DiagnosticsRedactText, "diagnostics.redactText", decoded("Invalid diagnostics redact request")},
    {C::DiagnosticsPrepareLogEvent, "diagnostics.prepareLogEvent", decoded_without_details("Invalid log event request")},
    {C::DiagnosticsQueryLogs, "diagnostics.queryLogs", decoded_without_details("Invalid log query request")},
    {C::DiagnosticsEncodeLogBatch, "diagnostics.encodeLogBatch", decoded_without_details("Invalid log batch request")},
    {C::DiagnosticsDrainCoreEvents, "diagnostics.drainCoreEvents", unread()},
    {C::DiagnosticsQueryLogsV2, "diagnostics.queryLogsV2", decoded_without_details("Invalid structured log query")},
    {C::DiagnosticsParseLogFilter, "diagnostics.parseLogFilter", decoded_without_details("Invalid log parse_log_filter request")},
    {C::DiagnosticsComposeLogFilter, "diagnostics.composeLogFilter", decoded_without_details("Invalid log compose_log_filter request")},
    {C::DiagnosticsFormatLogRecords, "diagnostics.formatLogRecords", decoded_without_details("Invalid log format_log_records request")},
    {C::DiagnosticsPlanLogCollection, "diagnostics.planLogCollection", decoded_without_details("Invalid log collection request")},
    {C::DiagnosticsPlanLogRetention, "diagnostics.planLogRetention", decoded_without_details("Invalid log retention request")},
    {C::DiagnosticsResolveLogChannel, "diagnostics.resolveLogChannel", decoded_without_details("Invalid log channel request")},
    {C::DiagnosticsResolveEngineLogSubject, "diagnostics.resolveEngineLogSubject", decoded_without_details("Invalid engine log subject request")},
    {C::DiagnosticsBuildManifest, "diagnostics.buildManifest", decoded("Invalid diagnostics manifest request")},
}};

constexpr bool rows_follow_ids() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].command) != i) return false;
    }
    return true;
}

constexpr bool name_lengths_in_range() {
    for (const auto& row : kRows) {
        if (row.name.size() < kMinNameLength || row.name.size() > kMaxNameLength) return false;
    }
    return true;
}

constexpr bool policies_well_formed() {
    for (const auto& row : kRows) {
        const auto& p = row.policy;
        switch (p.rule) {
            case PayloadRule::Decoded:
                if (p.message.empty() || !p.text_key.empty()) return false;
                break;
            case PayloadRule::RequiredText:
                if (p.message.empty() || p.details || p.text_key.empty()) return false;
                break;
            case PayloadRule::Whole:
            case PayloadRule::Unread:
                if (!p.message.empty() || p.details || !p.text_key.empty()) return false;
                break;
        }
    }
    return true;
}

constexpr std::size_t count_rule(PayloadRule rule) {
    std::size_t n = 0;
    for (const auto& row : kRows) n += row.policy.rule == rule ? 1 : 0;
    return n;
}

constexpr std::size_t count_without_details() {
    std::size_t n = 0;
    for (const auto& row : kRows) {
        const auto rule = row.policy.rule;
        n += (rule == PayloadRule::Decoded || rule == PayloadRule::RequiredText) && !row.policy.details ? 1 : 0;
    }
    return n;
}

static_assert(kRows.size() == 291);
static_assert(kCoreCommandCount - 1 < kNoCommand);
static_assert(rows_follow_ids(), "rows must be in id order, one per enumerator");
static_assert(name_lengths_in_range(), "every name is 8 to 44 bytes");
static_assert(policies_well_formed());
static_assert(count_rule(PayloadRule::Decoded) == 191);
static_assert(count_rule(PayloadRule::RequiredText) == 2);
static_assert(count_rule(PayloadRule::Whole) == 92);
static_assert(count_rule(PayloadRule::Unread) == 6);
static_assert(count_without_details() == 18);

// Order of the lookup index: by length, then bytewise.
constexpr bool name_less(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The ids sorted by (length, name), built at compile time.
constexpr std::array<std::uint16_t, kCoreCommandCount> make_index() {
    std::array<std::uint16_t, kCoreCommandCount> index{};
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<std::uint16_t>(i);
    std::sort(index.begin(), index.end(),
              [](std::uint16_t a, std::uint16_t b) { return name_less(kRows[a].name, kRows[b].name); });
    return index;
}

constexpr auto kIndex = make_index();

// kLengthStart[n] is the first position in kIndex of a name of n bytes or more;
// the names of length n occupy [kLengthStart[n], kLengthStart[n + 1]).
constexpr std::array<std::uint16_t, kMaxNameLength + 2> make_length_starts() {
    std::array<std::uint16_t, kMaxNameLength + 2> starts{};
    std::size_t position = 0;
    for (std::size_t length = 0; length < starts.size(); ++length) {
        while (position < kIndex.size() && kRows[kIndex[position]].name.size() < length) ++position;
        starts[length] = static_cast<std::uint16_t>(position);
    }
    return starts;
}

constexpr auto kLengthStart = make_length_starts();

constexpr bool names_distinct() {
    for (std::size_t i = 1; i < kIndex.size(); ++i) {
        if (kRows[kIndex[i - 1]].name == kRows[kIndex[i]].name) return false;
    }
    return true;
}

static_assert(names_distinct(), "the 291 names are pairwise distinct");
static_assert(kLengthStart[kMinNameLength] == 0 && kLengthStart[kMaxNameLength + 1] == kCoreCommandCount);

constexpr std::uint16_t find_id(std::string_view name) {
    if (name.size() < kMinNameLength || name.size() > kMaxNameLength) return kNoCommand;
    std::size_t low = kLengthStart[name.size()];
    std::size_t high = kLengthStart[name.size() + 1];
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view candidate = kRows[kIndex[middle]].name;
        const int order = candidate.compare(name);
        if (order == 0) return kIndex[middle];
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return kNoCommand;
}

constexpr bool every_name_finds_itself() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (find_id(kRows[i].name) != i) return false;
    }
    return true;
}

static_assert(every_name_finds_itself());
static_assert(find_id("git.status") == 204 && find_id("git.diff") == 254);
static_assert(find_id("plugins.declarative.languageServerLaunchPlan") == 28);
static_assert(find_id("git.statu") == kNoCommand && find_id("") == kNoCommand);

constexpr PayloadPolicy kUnreadPolicy = unread();

}  // namespace

std::optional<CoreCommand> core_command_from_name(std::string_view name) {
    const std::uint16_t id = find_id(name);
    if (id == kNoCommand) return std::nullopt;
    return static_cast<CoreCommand>(id);
}

std::uint16_t core_command_id(std::string_view name) { return find_id(name); }

std::string_view name_of(CoreCommand command) {
    const auto id = static_cast<std::size_t>(command);
    return id < kRows.size() ? kRows[id].name : std::string_view{};
}

const PayloadPolicy& payload_policy(CoreCommand command) {
    const auto id = static_cast<std::size_t>(command);
    return id < kRows.size() ? kRows[id].policy : kUnreadPolicy;
}

}  // namespace ombly

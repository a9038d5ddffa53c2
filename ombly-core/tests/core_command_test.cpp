#include "runtime/core_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ombly {
namespace {

using namespace std::string_view_literals;

struct NamedCommand {
    CoreCommand command;
    std::string_view name;
};

// Every member with its name, in id order.
constexpr NamedCommand kAllCommands[] = {
    {CoreCommand::IdeHostControl, "ideHost.control"},
    {CoreCommand::CorePing, "core.ping"},
    {CoreCommand::SearchActions, "search.actions"},
    {CoreCommand::AgentStatus, "agent.status"},
    {CoreCommand::AgentInstructionsRead, "agent.instructions.read"},
    {CoreCommand::AgentInstructionsSave, "agent.instructions.save"},
    {CoreCommand::AgentInstructionsShared, "agent.instructions.shared"},
    {CoreCommand::AgentSkills, "agent.skills"},
    {CoreCommand::AgentHooks, "agent.hooks"},
    {CoreCommand::AgentInstall, "agent.install"},
    {CoreCommand::AgentUninstall, "agent.uninstall"},
    {CoreCommand::AgentInstallCli, "agent.installCli"},
    {CoreCommand::AgentParseProviderConfiguration, "agent.parseProviderConfiguration"},
    {CoreCommand::AiCommitInputBudget, "ai.commitInputBudget"},
    {CoreCommand::AiPlanCommit, "ai.planCommit"},
    {CoreCommand::AiDecodeCommitMessage, "ai.decodeCommitMessage"},
    {CoreCommand::McpParseConfiguration, "mcp.parseConfiguration"},
    {CoreCommand::McpParseRegistry, "mcp.parseRegistry"},
    {CoreCommand::McpFeaturedRegistry, "mcp.featuredRegistry"},
    {CoreCommand::McpPlanWrite, "mcp.planWrite"},
    {CoreCommand::McpProbe, "mcp.probe"},
    {CoreCommand::McpToolPolicy, "mcp.toolPolicy"},
    {CoreCommand::McpCommandLine, "mcp.commandLine"},
    {CoreCommand::PluginsDeclarativeValidate, "plugins.declarative.validate"},
    {CoreCommand::PluginsNativeUIValidateData, "plugins.nativeUI.validateData"},
    {CoreCommand::PluginsDeclarativeRunPlan, "plugins.declarative.runPlan"},
    {CoreCommand::PluginsDeclarativeDiscoverTests, "plugins.declarative.discoverTests"},
    {CoreCommand::PluginsDeclarativeTestPlan, "plugins.declarative.testPlan"},
    {CoreCommand::PluginsDeclarativeLanguageServerLaunchPlan, "plugins.declarative.languageServerLaunchPlan"},
    {CoreCommand::DebugAdaptersStartArguments, "debug.adapters.startArguments"},
    {CoreCommand::DebugValidateAdapterEndpoint, "debug.validateAdapterEndpoint"},
    {CoreCommand::DebugAdaptersExecutablePlan, "debug.adapters.executablePlan"},
    {CoreCommand::DebugTransportPolicy, "debug.transport.policy"},
    {CoreCommand::DebugTransportHandle, "debug.transport.handle"},
    {CoreCommand::DebugTransportRelease, "debug.transport.release"},
    {CoreCommand::PluginsDeclarativeCheckRuntimeVersion, "plugins.declarative.checkRuntimeVersion"},
    {CoreCommand::PluginsDeclarativeResolveSettings, "plugins.declarative.resolveSettings"},
    {CoreCommand::PluginsDeclarativeWorkspaceConfiguration, "plugins.declarative.workspaceConfiguration"},
    {CoreCommand::PluginsDeclarativeDecodeGrammar, "plugins.declarative.decodeGrammar"},
    {CoreCommand::PluginsEditorActionsDecode, "plugins.editorActions.decode"},
    {CoreCommand::KeymapDecodeImport, "keymap.decodeImport"},
    {CoreCommand::KeymapPlanImportSources, "keymap.planImportSources"},
    {CoreCommand::KeymapPlanImportBindings, "keymap.planImportBindings"},
    {CoreCommand::DebugStartOrContinue, "debug.startOrContinue"},
    {CoreCommand::ToolchainsRegistry, "toolchains.registry"},
    {CoreCommand::ToolchainsDecodeReply, "toolchains.decodeReply"},
    {CoreCommand::ToolchainsFailureReply, "toolchains.failureReply"},
    {CoreCommand::ToolchainsResolvePins, "toolchains.resolvePins"},
    {CoreCommand::ToolchainsResolve, "toolchains.resolve"},
    {CoreCommand::ToolchainsCheckVersion, "toolchains.checkVersion"},
    {CoreCommand::ToolchainsDiscoveryPlan, "toolchains.discoveryPlan"},
    {CoreCommand::ToolchainsCandidates, "toolchains.candidates"},
    {CoreCommand::BuildDetect, "build.detect"},
    {CoreCommand::BuildInvocationPlan, "build.invocationPlan"},
    {CoreCommand::BuildCheckToolVersion, "build.checkToolVersion"},
    {CoreCommand::BuildResolveOptions, "build.resolveOptions"},
    {CoreCommand::BuildModelPlan, "build.modelPlan"},
    {CoreCommand::BuildTaskPlan, "build.taskPlan"},
    {CoreCommand::BuildTestPlan, "build.testPlan"},
    {CoreCommand::BuildPrepareRunPlan, "build.prepareRunPlan"},
    {CoreCommand::BuildResolveModelInputs, "build.resolveModelInputs"},
    {CoreCommand::BuildPrepareDebugPlan, "build.prepareDebugPlan"},
    {CoreCommand::BuildDecodeDebugPreparation, "build.decodeDebugPreparation"},
    {CoreCommand::BuildDecodeRunPreparation, "build.decodeRunPreparation"},
    {CoreCommand::BuildTestDiscoveryPlan, "build.testDiscoveryPlan"},
    {CoreCommand::BuildDecodeTestDiscovery, "build.decodeTestDiscovery"},
    {CoreCommand::BuildDependencyPlan, "build.dependencyPlan"},
    {CoreCommand::BuildDecodeModel, "build.decodeModel"},
    {CoreCommand::BuildDecodeTestResults, "build.decodeTestResults"},
    {CoreCommand::BuildDecodeDiagnostics, "build.decodeDiagnostics"},
    {CoreCommand::BuildDecodeDependencies, "build.decodeDependencies"},
    {CoreCommand::BuildSyncFingerprint, "build.syncFingerprint"},
    {CoreCommand::BuildLanguageImport, "build.languageImport"},
    {CoreCommand::VcsDetectRoots, "vcs.detectRoots"},
    {CoreCommand::VcsOwnerOf, "vcs.ownerOf"},
    {CoreCommand::VcsDecodeReply, "vcs.decodeReply"},
    {CoreCommand::ProjectGeneratorCatalog, "project.generatorCatalog"},
    {CoreCommand::ProjectGeneratorForm, "project.generatorForm"},
    {CoreCommand::ProjectGenerationPlan, "project.generationPlan"},
    {CoreCommand::ProjectCheckName, "project.checkName"},
    {CoreCommand::ProjectExtractArchive, "project.extractArchive"},
    {CoreCommand::PluginsMarketplaceValidateIndex, "plugins.marketplace.validateIndex"},
    {CoreCommand::PluginsMarketplaceResolveSource, "plugins.marketplace.resolveSource"},
    {CoreCommand::PluginsMarketplaceInstallReview, "plugins.marketplace.installReview"},
    {CoreCommand::CommunityDiscourseAuthBegin, "community.discourse.auth.begin"},
    {CoreCommand::CommunityDiscourseAuthComplete, "community.discourse.auth.complete"},
    {CoreCommand::CommunityDiscourseTopics, "community.discourse.topics"},
    {CoreCommand::CommunityDiscourseTopic, "community.discourse.topic"},
    {CoreCommand::CommunityDiscourseCategories, "community.discourse.categories"},
    {CoreCommand::CommunityDiscourseSearch, "community.discourse.search"},
    {CoreCommand::CommunityDiscourseAuthRevoke, "community.discourse.auth.revoke"},
    {CoreCommand::WorkspaceSnapshot, "workspace.snapshot"},
    {CoreCommand::WorkspaceConfigureIndexing, "workspace.configureIndexing"},
    {CoreCommand::WorkspaceRefreshIndexing, "workspace.refreshIndexing"},
    {CoreCommand::WorkspaceReleaseIndexing, "workspace.releaseIndexing"},
    {CoreCommand::WorkspaceListDirectories, "workspace.listDirectories"},
    {CoreCommand::WorkspaceFilterChanges, "workspace.filterChanges"},
    {CoreCommand::WorkspaceRepositories, "workspace.repositories"},
    {CoreCommand::WorkspaceSearchIndexWarm, "workspace.searchIndex.warm"},
    {CoreCommand::WorkspaceSearchIndexUpdate, "workspace.searchIndex.update"},
    {CoreCommand::WorkspaceSearchIndexInvalidate, "workspace.searchIndex.invalidate"},
    {CoreCommand::WorkspaceSearch, "workspace.search"},
    {CoreCommand::WorkspaceSearchEverywhere, "workspace.searchEverywhere"},
    {CoreCommand::WorkspaceReplacePreview, "workspace.replacePreview"},
    {CoreCommand::FileRead, "file.read"},
    {CoreCommand::FileWrite, "file.write"},
    {CoreCommand::DocumentLifecycle, "document.lifecycle"},
    {CoreCommand::DocumentClassifyText, "document.classifyText"},
    {CoreCommand::HistoryRecord, "history.record"},
    {CoreCommand::HistoryEntries, "history.entries"},
    {CoreCommand::HistoryContent, "history.content"},
    {CoreCommand::HistoryRelocate, "history.relocate"},
    {CoreCommand::HistoryRename, "history.rename"},
    {CoreCommand::HistoryDelete, "history.delete"},
    {CoreCommand::HistoryIgnorePreview, "history.ignorePreview"},
    {CoreCommand::HistoryUsage, "history.usage"},
    {CoreCommand::HistoryClear, "history.clear"},
    {CoreCommand::MavenScan, "maven.scan"},
    {CoreCommand::MavenLaunchPlan, "maven.launchPlan"},
    {CoreCommand::ExecutionPlanLaunchCommand, "execution.planLaunchCommand"},
    {CoreCommand::ExecutionResolveEnvironment, "execution.resolveEnvironment"},
    {CoreCommand::ProcessLifecycleResolve, "processLifecycle.resolve"},
    {CoreCommand::ProcessLifecycleInventory, "processLifecycle.inventory"},
    {CoreCommand::ProcessLifecycleSettle, "processLifecycle.settle"},
    {CoreCommand::MavenDependencyPlan, "maven.dependencyPlan"},
    {CoreCommand::MavenDependencies, "maven.dependencies"},
    {CoreCommand::MavenDiagnostics, "maven.diagnostics"},
    {CoreCommand::MavenTestResults, "maven.testResults"},
    {CoreCommand::MarkdownRender, "markdown.render"},
    {CoreCommand::KeymapParseContext, "keymap.parseContext"},
    {CoreCommand::KeymapEvaluateContext, "keymap.evaluateContext"},
    {CoreCommand::DebugCreateSession, "debug.createSession"},
    {CoreCommand::DebugLaunch, "debug.launch"},
    {CoreCommand::DebugJavaTestLaunch, "debug.javaTestLaunch"},
    {CoreCommand::DebugSteppingFilters, "debug.steppingFilters"},
    {CoreCommand::DebugRelocateBreakpoints, "debug.relocateBreakpoints"},
    {CoreCommand::DebugSetBreakpoints, "debug.setBreakpoints"},
    {CoreCommand::DebugSetExceptionBreakpoints, "debug.setExceptionBreakpoints"},
    {CoreCommand::DebugSetFunctionBreakpoints, "debug.setFunctionBreakpoints"},
    {CoreCommand::DebugSetInstructionBreakpoints, "debug.setInstructionBreakpoints"},
    {CoreCommand::DebugDataBreakpointInfo, "debug.dataBreakpointInfo"},
    {CoreCommand::DebugSetDataBreakpoints, "debug.setDataBreakpoints"},
    {CoreCommand::DebugSetVariable, "debug.setVariable"},
    {CoreCommand::DebugCancelOperation, "debug.cancelOperation"},
    {CoreCommand::DebugExecute, "debug.execute"},
    {CoreCommand::DebugInspect, "debug.inspect"},
    {CoreCommand::DebugReceive, "debug.receive"},
    {CoreCommand::DebugRunInTerminalResponse, "debug.runInTerminalResponse"},
    {CoreCommand::DebugStartDebuggingResponse, "debug.startDebuggingResponse"},
    {CoreCommand::DebugDisconnect, "debug.disconnect"},
    {CoreCommand::DebugDestroySession, "debug.destroySession"},
    {CoreCommand::LspApplyTextEdits, "lsp.applyTextEdits"},
    {CoreCommand::EditorLineEdit, "editor.lineEdit"},
    {CoreCommand::EditorLineCommentToken, "editor.lineCommentToken"},
    {CoreCommand::NetworkProxyPolicy, "network.proxyPolicy"},
    {CoreCommand::LspPlainSnippet, "lsp.plainSnippet"},
    {CoreCommand::LspBuiltinCompletions, "lsp.builtinCompletions"},
    {CoreCommand::LspBuiltinHover, "lsp.builtinHover"},
    {CoreCommand::LspBuiltinNavigation, "lsp.builtinNavigation"},
    {CoreCommand::LspStartServer, "lsp.startServer"},
    {CoreCommand::LspJdtWorkspaceKey, "lsp.jdtWorkspaceKey"},
    {CoreCommand::JavaWorkspacePolicy, "java.workspacePolicy"},
    {CoreCommand::JavaRunMarkers, "java.runMarkers"},
    {CoreCommand::JavaJdtCacheRetention, "java.jdtCacheRetention"},
    {CoreCommand::JavaJdtWorkspaceFingerprint, "java.jdtWorkspaceFingerprint"},
    {CoreCommand::LspStopServer, "lsp.stopServer"},
    {CoreCommand::LspRetryMavenProfiles, "lsp.retryMavenProfiles"},
    {CoreCommand::LspUpdateMavenConfiguration, "lsp.updateMavenConfiguration"},
    {CoreCommand::LspUpdateWorkspaceConfiguration, "lsp.updateWorkspaceConfiguration"},
    {CoreCommand::LspSyncDocument, "lsp.syncDocument"},
    {CoreCommand::LspSaveDocument, "lsp.saveDocument"},
    {CoreCommand::LspWorkspaceFilesChanged, "lsp.workspaceFilesChanged"},
    {CoreCommand::LspCloseDocument, "lsp.closeDocument"},
    {CoreCommand::LspRequest, "lsp.request"},
    {CoreCommand::LspBuildRequest, "lsp.buildRequest"},
    {CoreCommand::LspVcsRequest, "lsp.vcsRequest"},
    {CoreCommand::LspToolchainRequest, "lsp.toolchainRequest"},
    {CoreCommand::LspKeymapImportRequest, "lsp.keymapImportRequest"},
    {CoreCommand::LspFunctionRequest, "lsp.functionRequest"},
    {CoreCommand::LspHostResponse, "lsp.hostResponse"},
    {CoreCommand::LspHostNotify, "lsp.hostNotify"},
    {CoreCommand::JavaNavigationMarkers, "java.navigationMarkers"},
    {CoreCommand::JavaPrepareLaunch, "java.prepareLaunch"},
    {CoreCommand::JavaResolveNavigation, "java.resolveNavigation"},
    {CoreCommand::LspCancelOperation, "lsp.cancelOperation"},
    {CoreCommand::LspPollEvents, "lsp.pollEvents"},
    {CoreCommand::LspWaitEvents, "lsp.waitEvents"},
    {CoreCommand::LspSetDetailedDiagnostics, "lsp.setDetailedDiagnostics"},
    {CoreCommand::LspDestroyServer, "lsp.destroyServer"},
    {CoreCommand::RunConfigInspect, "runConfig.inspect"},
    {CoreCommand::RunConfigSelectJava, "runConfig.selectJava"},
    {CoreCommand::RunConfigGenerate, "runConfig.generate"},
    {CoreCommand::RunConfigResolve, "runConfig.resolve"},
    {CoreCommand::RunConfigUpdateOptions, "runConfig.updateOptions"},
    {CoreCommand::RunConfigSaveEditorChanges, "runConfig.saveEditorChanges"},
    {CoreCommand::RunConfigCreateUserConfiguration, "runConfig.createUserConfiguration"},
    {CoreCommand::RunConfigCreateLaunchPlan, "runConfig.createLaunchPlan"},
    {CoreCommand::JavaCodeVision, "java.codeVision"},
    {CoreCommand::JavaClassName, "java.className"},
    {CoreCommand::JavaSourceDefinition, "java.sourceDefinition"},
    {CoreCommand::JavaServerPort, "java.serverPort"},
    {CoreCommand::JavaStructure, "java.structure"},
    {CoreCommand::SpringIndex, "spring.index"},
    {CoreCommand::MybatisIndex, "mybatis.index"},
    {CoreCommand::GitStatus, "git.status"},
    {CoreCommand::GitUntrackedDirectory, "git.untrackedDirectory"},
    {CoreCommand::GitCommitState, "git.commitState"},
    {CoreCommand::GitWorkspaceCommitPrepare, "git.workspaceCommitPrepare"},
    {CoreCommand::GitWorkspaceCommitStep, "git.workspaceCommitStep"},
    {CoreCommand::GitWatchContext, "git.watchContext"},
    {CoreCommand::GitWorktrees, "git.worktrees"},
    {CoreCommand::GitPullRequestContext, "git.pullRequestContext"},
    {CoreCommand::GitCommand, "git.command"},
    {CoreCommand::GitRepositoryRoot, "git.repositoryRoot"},
    {CoreCommand::GitWrite, "git.write"},
    {CoreCommand::GitRollbackPlan, "git.rollbackPlan"},
    {CoreCommand::GitRollbackPrepare, "git.rollbackPrepare"},
    {CoreCommand::GitPrepareCommitSelection, "git.prepareCommitSelection"},
    {CoreCommand::GitReconcileDeletedSelection, "git.reconcileDeletedSelection"},
    {CoreCommand::GitChangelists, "git.changelists"},
    {CoreCommand::GitConsolePresentation, "git.consolePresentation"},
    {CoreCommand::GitRemoteUrl, "git.remoteUrl"},
    {CoreCommand::GitFetchPlan, "git.fetchPlan"},
    {CoreCommand::GitExecutable, "git.executable"},
    {CoreCommand::GitExecutionInspect, "git.executionInspect"},
    {CoreCommand::GitExecutionConfigure, "git.executionConfigure"},
    {CoreCommand::GitAuthRespond, "git.authRespond"},
    {CoreCommand::RemoteProbe, "remote.probe"},
    {CoreCommand::RemoteAuthRespond, "remote.authRespond"},
    {CoreCommand::RemoteConnect, "remote.connect"},
    {CoreCommand::RemoteReadDir, "remote.readDir"},
    {CoreCommand::RemoteDisconnect, "remote.disconnect"},
    {CoreCommand::RemoteCloseAll, "remote.closeAll"},
    {CoreCommand::RemoteReadFile, "remote.readFile"},
    {CoreCommand::RemoteWriteFile, "remote.writeFile"},
    {CoreCommand::RemoteHostRequest, "remote.hostRequest"},
    {CoreCommand::RemoteRunProcess, "remote.runProcess"},
    {CoreCommand::RemoteCaptureProcess, "remote.captureProcess"},
    {CoreCommand::RemoteRunTerminal, "remote.runTerminal"},
    {CoreCommand::RemoteRunWatch, "remote.runWatch"},
    {CoreCommand::RemoteUploadFile, "remote.uploadFile"},
    {CoreCommand::RemoteHostInfo, "remote.hostInfo"},
    {CoreCommand::GitRepositorySetup, "git.repositorySetup"},
    {CoreCommand::GitInitialize, "git.initialize"},
    {CoreCommand::GitConfigureIdentity, "git.configureIdentity"},
    {CoreCommand::GitHistoryRewritePreview, "git.historyRewritePreview"},
    {CoreCommand::GitHistoryActionCapabilities, "git.historyActionCapabilities"},
    {CoreCommand::GitRebasePreview, "git.rebasePreview"},
    {CoreCommand::GitRebaseStart, "git.rebaseStart"},
    {CoreCommand::GitRebaseSession, "git.rebaseSession"},
    {CoreCommand::GitRebaseControl, "git.rebaseControl"},
    {CoreCommand::GitPatchExport, "git.patchExport"},
    {CoreCommand::GitPatchPreview, "git.patchPreview"},
    {CoreCommand::GitPatchApply, "git.patchApply"},
    {CoreCommand::GitDiff, "git.diff"},
    {CoreCommand::GitParsePatch, "git.parsePatch"},
    {CoreCommand::GitApply, "git.apply"},
    {CoreCommand::GitHistory, "git.history"},
    {CoreCommand::GitHistoryQuery, "git.historyQuery"},
    {CoreCommand::GitReferences, "git.references"},
    {CoreCommand::GitHistoryPage, "git.historyPage"},
    {CoreCommand::GitHistoryCursorClose, "git.historyCursorClose"},
    {CoreCommand::GitPushPreview, "git.pushPreview"},
    {CoreCommand::GitCommit, "git.commit"},
    {CoreCommand::GitCommitFiles, "git.commitFiles"},
    {CoreCommand::GitComparison, "git.comparison"},
    {CoreCommand::GitStashes, "git.stashes"},
    {CoreCommand::GitCheckoutPreflight, "git.checkoutPreflight"},
    {CoreCommand::GitPullPreflight, "git.pullPreflight"},
    {CoreCommand::GitIntegrationPreflight, "git.integrationPreflight"},
    {CoreCommand::GitConflictMarkers, "git.conflictMarkers"},
    {CoreCommand::GitOperationState, "git.operationState"},
    {CoreCommand::GitBlame, "git.blame"},
    {CoreCommand::GitLineHistory, "git.lineHistory"},
    {CoreCommand::GithubParseRemote, "github.parseRemote"},
    {CoreCommand::GithubRequestPlan, "github.requestPlan"},
    {CoreCommand::GithubNormalizeResponse, "github.normalizeResponse"},
    {CoreCommand::DiagnosticsRedactText, "diagnostics.redactText"},
    {CoreCommand::DiagnosticsPrepareLogEvent, "diagnostics.prepareLogEvent"},
    {CoreCommand::DiagnosticsQueryLogs, "diagnostics.queryLogs"},
    {CoreCommand::DiagnosticsEncodeLogBatch, "diagnostics.encodeLogBatch"},
    {CoreCommand::DiagnosticsDrainCoreEvents, "diagnostics.drainCoreEvents"},
    {CoreCommand::DiagnosticsQueryLogsV2, "diagnostics.queryLogsV2"},
    {CoreCommand::DiagnosticsParseLogFilter, "diagnostics.parseLogFilter"},
    {CoreCommand::DiagnosticsComposeLogFilter, "diagnostics.composeLogFilter"},
    {CoreCommand::DiagnosticsFormatLogRecords, "diagnostics.formatLogRecords"},
    {CoreCommand::DiagnosticsPlanLogCollection, "diagnostics.planLogCollection"},
    {CoreCommand::DiagnosticsPlanLogRetention, "diagnostics.planLogRetention"},
    {CoreCommand::DiagnosticsResolveLogChannel, "diagnostics.resolveLogChannel"},
    {CoreCommand::DiagnosticsResolveEngineLogSubject, "diagnostics.resolveEngineLogSubject"},
    {CoreCommand::DiagnosticsBuildManifest, "diagnostics.buildManifest"},
};

constexpr std::uint16_t id(CoreCommand command) { return static_cast<std::uint16_t>(command); }

static_assert(std::size(kAllCommands) == kCoreCommandCount);
static_assert(id(CoreCommand::IdeHostControl) == 0);
static_assert(id(CoreCommand::CorePing) == 1);
static_assert(id(CoreCommand::SearchActions) == 2);
static_assert(id(CoreCommand::AgentStatus) == 3);
static_assert(id(CoreCommand::PluginsNativeUIValidateData) == 24);
static_assert(id(CoreCommand::PluginsDeclarativeLanguageServerLaunchPlan) == 28);
static_assert(id(CoreCommand::CommunityDiscourseAuthBegin) == 84);
static_assert(id(CoreCommand::GitStatus) == 204);
static_assert(id(CoreCommand::GitHistoryCursorClose) == 261);
static_assert(id(CoreCommand::DiagnosticsQueryLogsV2) == 282);
static_assert(id(CoreCommand::DiagnosticsBuildManifest) == 290);

// The lookup checked against a plain linear scan of the table.
std::uint16_t linear_lookup(std::string_view text) {
    for (const auto& entry : kAllCommands) {
        if (entry.name == text) return id(entry.command);
    }
    return kNoCommand;
}

// ---- command names -------------------------------------------------------------

struct IdCase {
    std::string_view name;
    std::uint16_t id;
};

class CommandIds : public testing::TestWithParam<IdCase> {};

TEST_P(CommandIds, NameYieldsItsMember) {
    const auto& [name, expected] = GetParam();
    EXPECT_EQ(core_command_id(name), expected);
    const auto command = core_command_from_name(name);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(id(*command), expected);
    EXPECT_EQ(name_of(*command), name);
}

INSTANTIATE_TEST_SUITE_P(Part1104, CommandIds,
                         testing::Values(IdCase{"ideHost.control", 0}, IdCase{"core.ping", 1},
                                         IdCase{"search.actions", 2}, IdCase{"git.status", 204},
                                         IdCase{"git.diff", 254}, IdCase{"git.history", 257},
                                         IdCase{"git.historyQuery", 258}, IdCase{"git.historyPage", 260},
                                         IdCase{"git.historyCursorClose", 261},
                                         IdCase{"diagnostics.queryLogs", 279},
                                         IdCase{"diagnostics.queryLogsV2", 282},
                                         IdCase{"plugins.declarative.languageServerLaunchPlan", 28},
                                         IdCase{"community.discourse.auth.begin", 84},
                                         IdCase{"diagnostics.buildManifest", 290}));

class NoCommand : public testing::TestWithParam<std::string_view> {};

TEST_P(NoCommand, TextNamesNoCommand) {
    const std::string_view text = GetParam();
    EXPECT_EQ(core_command_id(text), kNoCommand);
    EXPECT_FALSE(core_command_from_name(text).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Part1104, NoCommand,
    testing::Values(
        // Case variants.
        "Git.status"sv, "git.Status"sv, "GIT.STATUS"sv, "Core.ping"sv, "diagnostics.querylogsv2"sv,
        // Prefixes and extensions.
        "git.statu"sv, "git.status."sv, "git.historyC"sv, "diagnostics.queryLogsV"sv, "diagnostics.queryLogsV3"sv,
        "git."sv, "git"sv, "lsp.request2"sv,
        // Blanks.
        "git.status "sv, " git.status"sv, " git.status "sv, "git.status\t"sv, "git.status\n"sv,
        // Embedded and trailing NUL bytes.
        "git.status\0"sv, "git\0status"sv,
        // Empty, too short, too long.
        ""sv, "git.dif"sv, "abcdefg"sv, "plugins.declarative.languageServerLaunchPlanX"sv,
        "plugins.declarative.languageServerLaunchPlans"sv, "xplugins.declarative.languageServerLaunchPlan"sv,
        // Other separators and shapes.
        "git/status"sv, "git_status"sv, "gitStatus"sv, "GitStatus"sv, "git..status"sv,
        "community.discourse.auth"sv, "plugins.nativeUi.validateData"sv, "plugins.nativeui.validateData"sv));

TEST(CoreCommandNames, LengthBoundsAreExact) {
    EXPECT_EQ(std::string_view("git.dif").size(), 7u);
    EXPECT_EQ(core_command_id("git.dif"), kNoCommand);
    const std::string_view longest = "plugins.declarative.languageServerLaunchPlan";
    EXPECT_EQ(longest.size(), 44u);
    EXPECT_EQ(core_command_id(longest), 28);
    const std::string longer = std::string(longest) + "s";
    EXPECT_EQ(longer.size(), 45u);
    EXPECT_EQ(core_command_id(longer), kNoCommand);
    EXPECT_EQ(core_command_id(std::string(1000, 'g')), kNoCommand);
}

TEST(CoreCommandNames, EveryNameRoundTripsToItsOwnId) {
    for (std::size_t i = 0; i < std::size(kAllCommands); ++i) {
        const auto& [command, name] = kAllCommands[i];
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(id(command), i);
        EXPECT_EQ(name_of(command), name);
        EXPECT_EQ(core_command_id(name), i);
        const auto found = core_command_from_name(name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, command);
        // The lookup does not depend on the storage of the text.
        const std::string copy(name);
        EXPECT_EQ(core_command_id(copy), i);
    }
}

TEST(CoreCommandNames, NamesAreDistinctAndWellFormed) {
    std::set<std::string_view> names;
    for (const auto& entry : kAllCommands) {
        const std::string_view name = entry.name;
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(names.insert(name).second);
        EXPECT_GE(name.size(), 8u);
        EXPECT_LE(name.size(), 44u);
        const auto segments = std::count(name.begin(), name.end(), '.') + 1;
        EXPECT_GE(segments, 2);
        EXPECT_LE(segments, 4);
        for (const char c : name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.');
        }
        EXPECT_NE(name.front(), '.');
        EXPECT_NE(name.back(), '.');
        EXPECT_EQ(name.find(".."), std::string_view::npos);
        // The operation (last segment) is lower camel case.
        const char first_of_operation = name[name.rfind('.') + 1];
        EXPECT_TRUE(first_of_operation >= 'a' && first_of_operation <= 'z');
    }
    EXPECT_EQ(names.size(), kCoreCommandCount);
}

TEST(CoreCommandNames, ValuesOutsideTheEnumerationHaveNoName) {
    EXPECT_EQ(name_of(static_cast<CoreCommand>(kCoreCommandCount)), "");
    EXPECT_EQ(name_of(static_cast<CoreCommand>(kNoCommand)), "");
    EXPECT_EQ(payload_policy(static_cast<CoreCommand>(kNoCommand)).rule, PayloadRule::Unread);
}

// No text other than a listed name yields a member: one-byte edits of every name.
TEST(CoreCommandNames, EditsOfNamesAgreeWithALinearScan) {
    std::size_t edits = 0;
    for (const auto& entry : kAllCommands) {
        const std::string name(entry.name);
        std::vector<std::string> variants;
        variants.push_back(name.substr(0, name.size() - 1));
        variants.push_back(name.substr(1));
        variants.push_back(name + "x");
        variants.push_back("x" + name);
        for (std::size_t i = 0; i < name.size(); ++i) {
            std::string flipped = name;
            flipped[i] = static_cast<char>(flipped[i] ^ 0x20);  // case flip (or '.' <-> '\x0e')
            variants.push_back(flipped);
            std::string bumped = name;
            bumped[i] = static_cast<char>(bumped[i] + 1);
            variants.push_back(bumped);
            variants.push_back(name.substr(0, i) + name.substr(i + 1));
        }
        for (const auto& variant : variants) {
            SCOPED_TRACE(variant);
            const std::uint16_t expected = linear_lookup(variant);
            EXPECT_EQ(core_command_id(variant), expected);
            EXPECT_EQ(core_command_from_name(variant).has_value(), expected != kNoCommand);
            ++edits;
        }
    }
    EXPECT_GT(edits, 10000u);
}

TEST(CoreCommandNames, FamilySizes) {
    std::map<std::string_view, int> families;
    for (const auto& entry : kAllCommands) ++families[entry.name.substr(0, entry.name.find('.'))];
    const std::map<std::string_view, int> expected{
        {"git", 55},       {"lsp", 28},        {"debug", 27},       {"build", 21},    {"remote", 15},
        {"plugins", 14},   {"diagnostics", 14}, {"workspace", 13},  {"java", 12},     {"agent", 10},
        {"history", 9},    {"toolchains", 8},  {"runConfig", 8},    {"mcp", 7},       {"community", 7},
        {"maven", 6},      {"keymap", 5},      {"project", 5},      {"ai", 3},        {"vcs", 3},
        {"processLifecycle", 3}, {"github", 3}, {"file", 2},        {"document", 2},  {"execution", 2},
        {"editor", 2},     {"ideHost", 1},     {"core", 1},         {"search", 1},    {"markdown", 1},
        {"network", 1},    {"spring", 1},      {"mybatis", 1},
    };
    EXPECT_EQ(families, expected);
    int total = 0;
    for (const auto& [family, size] : expected) total += size;
    EXPECT_EQ(total, 291);
}

TEST(CoreCommandNames, LengthsInUse) {
    std::set<std::size_t> lengths;
    for (const auto& entry : kAllCommands) lengths.insert(entry.name.size());
    std::set<std::size_t> expected;
    for (std::size_t n = 8; n <= 33; ++n) expected.insert(n);
    expected.insert({35, 39, 42, 44});
    EXPECT_EQ(lengths, expected);
    for (const std::size_t unused : {34u, 36u, 37u, 38u, 40u, 41u, 43u}) EXPECT_EQ(lengths.count(unused), 0u);
    std::vector<std::string_view> shortest;
    for (const auto& entry : kAllCommands) {
        if (entry.name.size() == 8) shortest.push_back(entry.name);
    }
    EXPECT_EQ(shortest, std::vector<std::string_view>{"git.diff"});
}

// ---- payload rules -------------------------------------------------------------

std::vector<std::string_view> names_where(bool (*predicate)(const PayloadPolicy&)) {
    std::vector<std::string_view> names;
    for (const auto& entry : kAllCommands) {
        if (predicate(payload_policy(entry.command))) names.push_back(entry.name);
    }
    return names;
}

TEST(PayloadPolicies, RuleCounts) {
    std::map<PayloadRule, int> counts;
    for (const auto& entry : kAllCommands) ++counts[payload_policy(entry.command).rule];
    EXPECT_EQ(counts[PayloadRule::Decoded], 191);
    EXPECT_EQ(counts[PayloadRule::RequiredText], 2);
    EXPECT_EQ(counts[PayloadRule::Whole], 92);
    EXPECT_EQ(counts[PayloadRule::Unread], 6);
}

TEST(PayloadPolicies, UnreadCommands) {
    const auto unread = names_where([](const PayloadPolicy& p) { return p.rule == PayloadRule::Unread; });
    EXPECT_EQ(unread, (std::vector<std::string_view>{"ideHost.control", "core.ping", "mcp.featuredRegistry",
                                                     "git.executable", "remote.closeAll",
                                                     "diagnostics.drainCoreEvents"}));
}

TEST(PayloadPolicies, RequiredTextCommands) {
    const auto& classify = payload_policy(CoreCommand::DocumentClassifyText);
    EXPECT_EQ(classify.rule, PayloadRule::RequiredText);
    EXPECT_EQ(classify.message, "Decoded document text is required");
    EXPECT_EQ(classify.text_key, "text");
    EXPECT_FALSE(classify.details);
    const auto& host_info = payload_policy(CoreCommand::RemoteHostInfo);
    EXPECT_EQ(host_info.rule, PayloadRule::RequiredText);
    EXPECT_EQ(host_info.message, "Missing host session");
    EXPECT_EQ(host_info.text_key, "sessionId");
    EXPECT_FALSE(host_info.details);
    const auto required = names_where([](const PayloadPolicy& p) { return p.rule == PayloadRule::RequiredText; });
    EXPECT_EQ(required, (std::vector<std::string_view>{"document.classifyText", "remote.hostInfo"}));
}

TEST(PayloadPolicies, ExactlyEighteenCommandsWithoutDetails) {
    const auto without = names_where([](const PayloadPolicy& p) {
        return (p.rule == PayloadRule::Decoded || p.rule == PayloadRule::RequiredText) && !p.details;
    });
    EXPECT_EQ(without, (std::vector<std::string_view>{
                           "document.classifyText", "keymap.parseContext", "keymap.evaluateContext",
                           "lsp.setDetailedDiagnostics", "git.authRespond", "remote.authRespond", "remote.hostInfo",
                           "diagnostics.prepareLogEvent", "diagnostics.queryLogs", "diagnostics.encodeLogBatch",
                           "diagnostics.queryLogsV2", "diagnostics.parseLogFilter", "diagnostics.composeLogFilter",
                           "diagnostics.formatLogRecords", "diagnostics.planLogCollection",
                           "diagnostics.planLogRetention", "diagnostics.resolveLogChannel",
                           "diagnostics.resolveEngineLogSubject"}));
    EXPECT_TRUE(payload_policy(CoreCommand::DiagnosticsRedactText).details);
    EXPECT_TRUE(payload_policy(CoreCommand::DiagnosticsBuildManifest).details);
    EXPECT_TRUE(payload_policy(CoreCommand::GitStatus).details);
}

TEST(PayloadPolicies, ShapeOfEachRule) {
    for (const auto& entry : kAllCommands) {
        SCOPED_TRACE(std::string(entry.name));
        const auto& p = payload_policy(entry.command);
        switch (p.rule) {
            case PayloadRule::Decoded:
                EXPECT_TRUE(p.message.starts_with("Invalid ")) << p.message;
                EXPECT_TRUE(p.text_key.empty());
                break;
            case PayloadRule::RequiredText:
                EXPECT_FALSE(p.message.empty());
                EXPECT_FALSE(p.text_key.empty());
                EXPECT_FALSE(p.details);
                break;
            case PayloadRule::Whole:
            case PayloadRule::Unread:
                EXPECT_TRUE(p.message.empty());
                EXPECT_TRUE(p.text_key.empty());
                EXPECT_FALSE(p.details);
                break;
        }
        // Plain English, no trailing full stop, no command name.
        EXPECT_FALSE(p.message.ends_with("."));
        EXPECT_EQ(p.message.find(entry.name), std::string_view::npos);
    }
}

TEST(PayloadPolicies, WholeCommands) {
    const auto whole = names_where([](const PayloadPolicy& p) { return p.rule == PayloadRule::Whole; });
    EXPECT_EQ(whole.size(), 92u);
    const std::set<std::string_view> set(whole.begin(), whole.end());
    for (const std::string_view name :
         {"search.actions"sv, "agent.status"sv, "plugins.declarative.languageServerLaunchPlan"sv,
          "plugins.nativeUI.validateData"sv, "debug.startOrContinue"sv, "build.languageImport"sv,
          "plugins.marketplace.installReview"sv, "git.rollbackPlan"sv, "git.executionConfigure"sv,
          "git.historyActionCapabilities"sv, "git.parsePatch"sv, "git.historyQuery"sv}) {
        EXPECT_EQ(set.count(name), 1u) << name;
    }
    // Families whose every command is handed whole.
    for (const std::string_view prefix :
         {"agent."sv, "ai."sv, "toolchains."sv, "build."sv, "vcs."sv, "project."sv, "plugins."sv}) {
        for (const auto& entry : kAllCommands) {
            if (entry.name.starts_with(prefix)) {
                EXPECT_EQ(set.count(entry.name), 1u) << entry.name;
            }
        }
    }
    // Neighbours of the historyQuery command are decoded.
    EXPECT_EQ(payload_policy(CoreCommand::GitHistory).rule, PayloadRule::Decoded);
    EXPECT_EQ(payload_policy(CoreCommand::GitHistoryPage).rule, PayloadRule::Decoded);
    EXPECT_EQ(payload_policy(CoreCommand::GitReferences).rule, PayloadRule::Decoded);
}

struct MessageCase {
    CoreCommand command;
    std::string_view message;
    bool details;
};

class PayloadMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(PayloadMessages, ExactMessage) {
    const auto& [command, message, details] = GetParam();
    const auto& p = payload_policy(command);
    EXPECT_EQ(p.rule, PayloadRule::Decoded);
    EXPECT_EQ(p.message, message);
    EXPECT_EQ(p.details, details);
}

INSTANTIATE_TEST_SUITE_P(
    Part1105, PayloadMessages,
    testing::Values(
        MessageCase{CoreCommand::CommunityDiscourseAuthBegin, "Invalid Discourse authorization request", true},
        MessageCase{CoreCommand::CommunityDiscourseAuthComplete, "Invalid Discourse authorization callback", true},
        MessageCase{CoreCommand::WorkspaceConfigureIndexing, "Invalid indexing policy", true},
        MessageCase{CoreCommand::WorkspaceSearchEverywhere, "Invalid Search Everywhere request", true},
        MessageCase{CoreCommand::MavenLaunchPlan, "Invalid Maven launch-plan request", true},
        MessageCase{CoreCommand::ExecutionPlanLaunchCommand, "Invalid Java launch-command request", true},
        MessageCase{CoreCommand::ProcessLifecycleSettle, "Invalid process lifecycle settlement request", true},
        MessageCase{CoreCommand::KeymapParseContext, "Invalid keymap parse request", false},
        MessageCase{CoreCommand::KeymapEvaluateContext, "Invalid keymap evaluation request", false},
        MessageCase{CoreCommand::DebugSetInstructionBreakpoints,
                    "Invalid debug set-instruction-breakpoints request", true},
        MessageCase{CoreCommand::DebugRunInTerminalResponse, "Invalid debug run-in-terminal response", true},
        MessageCase{CoreCommand::LspJdtWorkspaceKey, "Invalid JDT LS workspace-key request", true},
        MessageCase{CoreCommand::JavaRunMarkers, "Invalid Java Run-marker request", true},
        MessageCase{CoreCommand::LspRequest, "Invalid semantic LSP request", true},
        MessageCase{CoreCommand::LspVcsRequest, "Invalid VCS-provider request", true},
        MessageCase{CoreCommand::LspKeymapImportRequest, "Invalid shortcut import request", true},
        MessageCase{CoreCommand::LspSetDetailedDiagnostics, "Invalid detailed diagnostics request", false},
        MessageCase{CoreCommand::MybatisIndex, "Invalid MyBatis index request", true},
        MessageCase{CoreCommand::GitStatus, "Invalid Git status request", true},
        MessageCase{CoreCommand::GitConsolePresentation, "Invalid Git console snapshot", true},
        MessageCase{CoreCommand::GitFetchPlan, "Invalid Fetch plan request", true},
        MessageCase{CoreCommand::GitAuthRespond, "Invalid Git authentication response", false},
        MessageCase{CoreCommand::RemoteAuthRespond, "Invalid remote authentication response", false},
        MessageCase{CoreCommand::RemoteCaptureProcess, "Invalid host capture request", true},
        MessageCase{CoreCommand::RemoteUploadFile, "Invalid upload request", true},
        MessageCase{CoreCommand::GitDiff, "Invalid Git diff request", true},
        MessageCase{CoreCommand::GitHistoryCursorClose, "Invalid Git history cursor close request", true},
        MessageCase{CoreCommand::GithubRequestPlan, "Invalid GitHub request plan", true},
        MessageCase{CoreCommand::GithubNormalizeResponse, "Invalid GitHub response", true},
        MessageCase{CoreCommand::DiagnosticsRedactText, "Invalid diagnostics redact request", true},
        MessageCase{CoreCommand::DiagnosticsQueryLogs, "Invalid log query request", false},
        MessageCase{CoreCommand::DiagnosticsQueryLogsV2, "Invalid structured log query", false},
        MessageCase{CoreCommand::DiagnosticsParseLogFilter, "Invalid log parse_log_filter request", false},
        MessageCase{CoreCommand::DiagnosticsComposeLogFilter, "Invalid log compose_log_filter request", false},
        MessageCase{CoreCommand::DiagnosticsFormatLogRecords, "Invalid log format_log_records request", false},
        MessageCase{CoreCommand::DiagnosticsResolveEngineLogSubject, "Invalid engine log subject request", false},
        MessageCase{CoreCommand::DiagnosticsBuildManifest, "Invalid diagnostics manifest request", true}));

TEST(PayloadPolicies, SharedMessages) {
    const auto message = [](CoreCommand command) { return payload_policy(command).message; };
    EXPECT_EQ(message(CoreCommand::RemoteReadFile), "Invalid remote file request");
    EXPECT_EQ(message(CoreCommand::RemoteWriteFile), "Invalid remote file request");
    for (const auto command : {CoreCommand::RemoteHostRequest, CoreCommand::RemoteRunProcess,
                               CoreCommand::RemoteRunTerminal, CoreCommand::RemoteRunWatch}) {
        EXPECT_EQ(message(command), "Invalid workspace host request") << name_of(command);
    }
    for (const auto command :
         {CoreCommand::GitRepositorySetup, CoreCommand::GitInitialize, CoreCommand::GitConfigureIdentity}) {
        EXPECT_EQ(message(command), "Invalid Git setup request") << name_of(command);
    }
    EXPECT_EQ(message(CoreCommand::GitWorkspaceCommitPrepare), "Invalid workspace commit request");
    EXPECT_EQ(message(CoreCommand::GitWorkspaceCommitStep), "Invalid workspace commit request");
    EXPECT_EQ(message(CoreCommand::WorkspaceSearchIndexWarm), "Invalid search index request");
    EXPECT_EQ(message(CoreCommand::WorkspaceSearchIndexInvalidate), "Invalid search index request");
    EXPECT_EQ(message(CoreCommand::WorkspaceSearchIndexUpdate), "Invalid search index update");

    // These are the only messages used by more than one command.
    std::map<std::string_view, int> uses;
    for (const auto& entry : kAllCommands) {
        const auto& p = payload_policy(entry.command);
        if (!p.message.empty()) ++uses[p.message];
    }
    std::map<std::string_view, int> shared;
    for (const auto& [text, count] : uses) {
        if (count > 1) shared[text] = count;
    }
    EXPECT_EQ(shared, (std::map<std::string_view, int>{{"Invalid remote file request", 2},
                                                       {"Invalid workspace host request", 4},
                                                       {"Invalid Git setup request", 3},
                                                       {"Invalid workspace commit request", 2},
                                                       {"Invalid search index request", 2}}));
}

}  // namespace
}  // namespace ombly

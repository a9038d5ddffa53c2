#include "shell/command_table.h"

#include <iterator>
#include <unordered_map>

#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace {

constexpr RunsAs H = RunsAs::Handler;
constexpr RunsAs T = RunsAs::Task;
constexpr RunsAs P = RunsAs::Pool;

constexpr UiCommand kRows[] = {
    // The shell itself.
    {"declarative_plugins_language_owner", H, Owner::Shell, arguments_of<FilePathArgs>},
    {"claim_project_window", T, Owner::Shell, arguments_of<ClaimProjectWindowArgs>},
    {"create_app_window", T, Owner::Shell, arguments_of<CreateAppWindowArgs>},
    {"release_project_window", T, Owner::Shell, arguments_of<WorkspaceIdArgs>},
    {"release_pending_project_window", T, Owner::Shell},
    {"update_window_title_context", T, Owner::Shell, arguments_of<TitleContextArgs>},
    {"set_native_window_appearance", P, Owner::Shell, arguments_of<NativeAppearanceArgs>},
    {"declarative_plugins_web_update_appearance", H, Owner::Shell, arguments_of<WebAppearanceArgs>},
    {"read_extension_entrypoint", H, Owner::Shell, arguments_of<ReadExtensionEntrypointArgs>},
    {"get_extension_path", H, Owner::Shell, arguments_of<ExtensionIdArgs>},
    {"uninstall_extension_new", H, Owner::Shell, arguments_of<ExtensionIdArgs>},
    {"install_extension_from_url", H, Owner::Shell, arguments_of<InstallExtensionFromUrlArgs>},
    {"get_importable_ide_projects", H, Owner::Shell},
    {"get_bundled_extensions_path", H, Owner::Shell},
    {"get_system_theme", H, Owner::Shell},
    {"clipboard_sequence_number", H, Owner::Shell},
    // Core bridge and host services.
    {"core_execute", T, Owner::CoreBridge, arguments_of<CoreExecuteArgs>},
    {"core_cancel", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"core_reserve_commit_selection", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"core_release_commit_selection", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"platform_invoke", T, Owner::CoreBridge, arguments_of<PlatformInvokeArgs>},
    {"ide_host_paths", H, Owner::CoreBridge},
    {"take_pending_cli_open_requests", H, Owner::CoreBridge},
    {"clipboard_get", H, Owner::CoreBridge},
    {"clipboard_set", H, Owner::CoreBridge, arguments_of<ClipboardSetArgs>},
    {"clipboard_clear", H, Owner::CoreBridge},
    {"clipboard_paste", P, Owner::CoreBridge, arguments_of<ClipboardPasteArgs>},
    {"move_file", P, Owner::Shell, arguments_of<SourceTargetArgs>},
    {"rename_file", P, Owner::CoreBridge, arguments_of<SourceTargetArgs>},
    {"get_symlink_info", P, Owner::CoreBridge, arguments_of<PathArgs>},
    {"read_local_file", P, Owner::CoreBridge, arguments_of<PathArgs>},
    {"read_local_file_bounded", P, Owner::CoreBridge, arguments_of<ReadBoundedArgs>},
    {"read_file_custom", P, Owner::CoreBridge, arguments_of<PathArgs>},
    {"write_file", P, Owner::CoreBridge, arguments_of<WriteFileArgs>},
    {"write_patch_file", P, Owner::CoreBridge, arguments_of<WriteFileArgs>},
    {"open_file_external", H, Owner::CoreBridge, arguments_of<PathArgs>},
    {"open_html_in_browser", T, Owner::Shell, arguments_of<PathArgs>},
    {"get_secure_secret", H, Owner::CoreBridge, arguments_of<SecretKeyArgs>},
    {"store_secure_secret", H, Owner::CoreBridge, arguments_of<StoreSecretArgs>},
    {"remove_secure_secret", H, Owner::CoreBridge, arguments_of<SecretKeyArgs>},
    {"format_system_date_time", H, Owner::CoreBridge, arguments_of<TimestampArgs>},
    {"get_application_memory_usage", T, Owner::CoreBridge},
    {"get_system_fonts", T, Owner::CoreBridge},
    {"get_monospace_fonts", T, Owner::CoreBridge},
    {"validate_font", T, Owner::CoreBridge, arguments_of<FontFamilyArgs>},
    {"wsl_automount_root", T, Owner::CoreBridge, arguments_of<DistroArgs>},
    // Documents and file watching.
    {"read_document_file", T, Owner::Documents, arguments_of<PathArgs>},
    {"read_document_file_details", T, Owner::Documents, arguments_of<ReadDocumentDetailsArgs>},
    {"read_document_file_change", T, Owner::Documents, arguments_of<ReadDocumentChangeArgs>},
    {"save_document_file", T, Owner::Documents, arguments_of<project::DocumentSaveRequest>},
    {"save_agent_document", T, Owner::Documents, arguments_of<project::AgentSaveRequest>},
    {"trash_agent_document", T, Owner::Documents, arguments_of<TrashAgentDocumentArgs>},
    {"resolve_agent_document_path", T, Owner::Documents, arguments_of<AgentDocumentPathArgs>},
    {"saved_changes_storage", T, Owner::Documents, arguments_of<SavedChangesArgs>},
    {"set_document_watches", P, Owner::Documents, arguments_of<DocumentWatchesArgs>},
    {"set_project_root", P, Owner::Documents, arguments_of<PathWatchArgs>},
    {"start_watching", P, Owner::Documents, arguments_of<PathWatchArgs>},
    {"stop_watching", P, Owner::Documents, arguments_of<WatchIdArgs>},
    {"watch_git_repository", P, Owner::Documents, arguments_of<GitWatchArgs>},
    {"unwatch_git_repository", P, Owner::Documents, arguments_of<WatchIdArgs>},
    // Application logging.
    {"frontend_trace", H, Owner::Logging, arguments_of<FrontendTraceArgs>},
    {"frontend_trace_batch", T, Owner::Logging, arguments_of<TraceBatchArgs>},
    {"record_startup_milestone", H, Owner::Logging, arguments_of<MilestoneArgs>},
    {"get_log_settings", H, Owner::Logging},
    {"set_diagnostic_logging", H, Owner::Logging, arguments_of<DiagnosticLoggingArgs>},
    {"set_log_directory", T, Owner::Logging, arguments_of<LogDirectoryArgs>},
    {"resolve_previous_log_cleanup", T, Owner::Logging, arguments_of<PreviousLogCleanupArgs>},
    {"query_ombly_logs", T, Owner::Logging, arguments_of<LogSelectionArgs>},
    {"read_ombly_log", T, Owner::Logging},
    {"clear_ombly_logs", T, Owner::Logging},
    {"open_log_directory", H, Owner::Logging},
    {"preview_diagnostic_bundle", T, Owner::Logging, arguments_of<LogSelectionArgs>},
    {"export_diagnostic_bundle", T, Owner::Logging, arguments_of<ExportBundleArgs>},
    {"discard_diagnostic_bundle", H, Owner::Logging, arguments_of<SnapshotIdArgs>},
    // Toolchain installations and language tools.
    {"install_language_tools", T, Owner::LanguageTools, arguments_of<LanguageToolsArgs>},
    {"uninstall_language_tools", T, Owner::LanguageTools, arguments_of<LanguageIdArgs>},
    {"cancel_language_tool_install", T, Owner::LanguageTools, arguments_of<LanguageIdArgs>},
    {"check_language_tool_requirements", T, Owner::LanguageTools, arguments_of<LanguageToolsArgs>},
    {"get_tool_path", P, Owner::LanguageTools, arguments_of<GetToolPathArgs>},
    {"lsp_resolve_java_launch", P, Owner::LanguageTools, arguments_of<LspResolveJavaLaunchArgs>},
    {"lsp_rebuild_java_index", P, Owner::LanguageTools, arguments_of<LspRebuildJavaIndexArgs>},
    // Maven project model.
    {"maven_load_configuration", P, Owner::Maven, arguments_of<MavenLoadConfigurationArgs>},
    {"maven_write_configuration", P, Owner::Maven, arguments_of<NestedArgs>},
    {"maven_resolve_installation", P, Owner::Maven, arguments_of<MavenResolveInstallationArgs>},
    {"maven_resolve_effective_configuration", T, Owner::Maven, arguments_of<NestedArgs>},
    {"maven_read_user_settings", P, Owner::Maven},
    {"maven_write_user_local_repository", P, Owner::Maven, arguments_of<NestedArgs>},
    {"maven_create_dependency_output", H, Owner::Maven, arguments_of<SessionIdArgs>},
    {"maven_remove_dependency_output", H, Owner::Maven, arguments_of<SessionIdArgs>},
    // Run process management.
    {"run_start_process", T, Owner::Run, arguments_of<NestedArgs>},
    {"run_stop_process", T, Owner::Run, arguments_of<RunStopProcessArgs>},
    {"run_write_stdin", H, Owner::Run, arguments_of<RunWriteStdinArgs>},
    {"run_list_owned_processes", H, Owner::Run, arguments_of<OptionalWindowLabelArgs>},
    {"run_stop_owned_processes", T, Owner::Run, arguments_of<OptionalWindowLabelArgs>},
    {"run_execute_prelaunch", T, Owner::Run, arguments_of<NestedArgs>},
    {"run_resolve_launch", P, Owner::Run, arguments_of<NestedArgs>},
    {"run_resolve_toolchains", T, Owner::Run, arguments_of<NestedArgs>},
    {"run_discover_toolchains", P, Owner::Run, arguments_of<RunDiscoverToolchainsArgs>},
    {"run_list_java_sources", P, Owner::Run, arguments_of<RunListJavaSourcesArgs>},
    {"run_write_documents", P, Owner::Run, arguments_of<NestedArgs>},
    {"app_prepare_update_install", T, Owner::Run},
    // Debug bridge.
    {"debug_start_session", T, Owner::Debug, arguments_of<DebugLaunchArgs>},
    {"debug_connect_session", T, Owner::Debug, arguments_of<DebugLaunchArgs>},
    {"debug_send_request", T, Owner::Debug, arguments_of<RequestStructureArgs>},
    {"debug_session_ready", H, Owner::Debug, arguments_of<SessionIdArgs>},
    {"debug_stop_session", T, Owner::Debug, arguments_of<SessionIdArgs>},
    {"debug_stop_workspace_sessions", T, Owner::Debug, arguments_of<WorkspacePathArgs>},
    {"debug_wait_for_port", T, Owner::Debug, arguments_of<NestedArgs>},
    {"debug_allocate_loopback_port", H, Owner::Debug},
    // Terminal.
    {"create_terminal", P, Owner::Terminal, arguments_of<CreateTerminalArgs>},
    {"close_terminal", H, Owner::Terminal, arguments_of<TerminalIdArgs>},
    {"terminal_write", H, Owner::Terminal, arguments_of<TerminalWriteArgs>},
    {"terminal_resize", H, Owner::Terminal, arguments_of<TerminalResizeArgs>},
    {"terminal_set_paused", H, Owner::Terminal, arguments_of<TerminalSetPausedArgs>},
    {"list_shells", T, Owner::Terminal},
    {"warm_terminal_environment", H, Owner::Terminal},
    {"begin_frontend_terminal_session", H, Owner::Terminal, arguments_of<WindowSessionArgs>},
    // Agent bridge.
    {"agent_open", P, Owner::Agent, arguments_of<RequestStructureArgs>},
    {"agent_send", H, Owner::Agent, arguments_of<AgentSendArgs>},
    {"agent_close", T, Owner::Agent, arguments_of<ConnectionIdArgs>},
    {"commit_agent_panel_settings", P, Owner::Agent, arguments_of<CommitAgentPanelSettingsArgs>},
    {"agent_clipboard_file_paths", H, Owner::Agent},
    // Plugin host.
    {"declarative_plugins_state", H, Owner::PluginHost},
    {"declarative_plugins_rescan", P, Owner::PluginHost},
    {"declarative_plugins_manifest", H, Owner::PluginHost, arguments_of<PluginIdArgs>},
    {"declarative_plugins_set_enabled", T, Owner::PluginHost, arguments_of<PluginsSetEnabledArgs>},
    {"declarative_plugins_uninstall", T, Owner::PluginHost, arguments_of<PluginIdArgs>},
    {"declarative_plugins_rollback", T, Owner::PluginHost, arguments_of<PluginIdArgs>},
    {"declarative_plugins_prepare_disk_install", P, Owner::PluginHost, arguments_of<PluginsPrepareDiskInstallArgs>},
    {"declarative_plugins_confirm_disk_install", T, Owner::PluginHost, arguments_of<PluginsConfirmDiskInstallArgs>},
    {"declarative_plugins_cancel_disk_install", P, Owner::PluginHost, arguments_of<SessionIdArgs>},
    {"declarative_plugins_resolve_settings", P, Owner::PluginHost, arguments_of<PluginsResolveSettingsArgs>},
    {"declarative_plugins_store_setting", P, Owner::PluginHost, arguments_of<PluginsStoreSettingArgs>},
    {"declarative_plugins_workspace_configuration", P, Owner::PluginHost,
     arguments_of<PluginsWorkspaceConfigurationArgs>},
    {"declarative_plugins_run_plan", P, Owner::PluginHost, arguments_of<PluginsRunPlanArgs>},
    {"declarative_plugins_test_plan", P, Owner::PluginHost, arguments_of<PluginsTestPlanArgs>},
    {"declarative_plugins_language_launch", P, Owner::PluginHost, arguments_of<PluginsLanguageLaunchArgs>},
    {"declarative_plugins_lifecycle_ack", H, Owner::PluginHost, arguments_of<OperationAckArgs>},
    // Plugin web pages.
    {"declarative_plugins_open_web_window", T, Owner::PluginPages, arguments_of<PluginsOpenWebWindowArgs>},
    {"declarative_plugins_close_web_window", H, Owner::PluginPages, arguments_of<PluginsCloseWebWindowArgs>},
    {"declarative_plugins_close_workspace_pages", H, Owner::PluginPages, arguments_of<WorkspaceIdArgs>},
    {"declarative_plugins_web_windows", H, Owner::PluginPages},
    {"declarative_plugins_web_open_file_ack", H, Owner::PluginPages, arguments_of<OperationAckArgs>},
    {"declarative_plugins_web_resolve_file", P, Owner::PluginPages, arguments_of<PluginsWebResolveFileArgs>},
};

}  // namespace

const std::vector<UiCommand>& ui_commands() {
    static const std::vector<UiCommand> table(std::begin(kRows), std::end(kRows));
    return table;
}

const UiCommand* find_ui_command(std::string_view name) {
    // Names are 9 to 43 bytes long; anything else is unknown at once.
    if (name.size() < 9 || name.size() > 43) return nullptr;
    static const std::unordered_map<std::string_view, const UiCommand*> index = [] {
        std::unordered_map<std::string_view, const UiCommand*> map;
        for (const UiCommand& definition : ui_commands()) map.emplace(definition.name, &definition);
        return map;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace ombly::desktop

#include "shell/command_table.h"

#include <array>
#include <string>
#include <unordered_map>

#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace {

// A row names its command's arguments record, or lists the kinds of the arguments of a command
// whose area is not built yet.
struct Row {
    constexpr Row(std::string_view name, RunsAs runs, Owner owner, std::string_view kinds)
        : name(name), runs(runs), owner(owner), kinds(kinds) {}
    constexpr Row(std::string_view name, RunsAs runs, Owner owner, ArgumentDecoder decode)
        : name(name), runs(runs), owner(owner), decode(decode) {}

    std::string_view name;
    RunsAs runs;
    Owner owner;
    // "key:kind key:kind"; kinds: s path json struct strings bool i64 u64 s? json? struct? channel
    std::string_view kinds;
    ArgumentDecoder decode = nullptr;
};

constexpr RunsAs H = RunsAs::Handler;
constexpr RunsAs T = RunsAs::Task;
constexpr RunsAs P = RunsAs::Pool;

constexpr Row kRows[] = {
    // The shell itself.
    {"declarative_plugins_language_owner", H, Owner::Shell, arguments_of<FilePathArgs>},
    {"claim_project_window", T, Owner::Shell, arguments_of<ClaimProjectWindowArgs>},
    {"create_app_window", T, Owner::Shell, arguments_of<CreateAppWindowArgs>},
    {"release_project_window", T, Owner::Shell, arguments_of<WorkspaceIdArgs>},
    {"release_pending_project_window", T, Owner::Shell, ""},
    {"update_window_title_context", T, Owner::Shell, arguments_of<TitleContextArgs>},
    {"set_native_window_appearance", P, Owner::Shell, arguments_of<NativeAppearanceArgs>},
    {"declarative_plugins_web_update_appearance", H, Owner::Shell, arguments_of<WebAppearanceArgs>},
    {"read_extension_entrypoint", H, Owner::Shell, "extensionId:s entry:s"},
    {"get_extension_path", H, Owner::Shell, "extensionId:s"},
    {"uninstall_extension_new", H, Owner::Shell, "extensionId:s"},
    {"install_extension_from_url", H, Owner::Shell, "extensionId:s url:s checksum:s size:i64"},
    {"get_importable_ide_projects", H, Owner::Shell, ""},
    {"get_bundled_extensions_path", H, Owner::Shell, ""},
    {"get_system_theme", H, Owner::Shell, ""},
    {"clipboard_sequence_number", H, Owner::Shell, ""},
    // Core bridge and host services.
    {"core_execute", T, Owner::CoreBridge, arguments_of<CoreExecuteArgs>},
    {"core_cancel", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"core_reserve_commit_selection", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"core_release_commit_selection", H, Owner::CoreBridge, arguments_of<OperationIdArgs>},
    {"platform_invoke", T, Owner::CoreBridge, arguments_of<PlatformInvokeArgs>},
    {"ide_host_paths", H, Owner::CoreBridge, ""},
    {"take_pending_cli_open_requests", H, Owner::CoreBridge, ""},
    {"clipboard_get", H, Owner::CoreBridge, ""},
    {"clipboard_set", H, Owner::CoreBridge, arguments_of<ClipboardSetArgs>},
    {"clipboard_clear", H, Owner::CoreBridge, ""},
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
    {"get_application_memory_usage", T, Owner::CoreBridge, ""},
    {"get_system_fonts", T, Owner::CoreBridge, ""},
    {"get_monospace_fonts", T, Owner::CoreBridge, ""},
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
    {"get_log_settings", H, Owner::Logging, ""},
    {"set_diagnostic_logging", H, Owner::Logging, arguments_of<DiagnosticLoggingArgs>},
    {"set_log_directory", T, Owner::Logging, arguments_of<LogDirectoryArgs>},
    {"resolve_previous_log_cleanup", T, Owner::Logging, arguments_of<PreviousLogCleanupArgs>},
    {"query_ombly_logs", T, Owner::Logging, arguments_of<LogSelectionArgs>},
    {"read_ombly_log", T, Owner::Logging, ""},
    {"clear_ombly_logs", T, Owner::Logging, ""},
    {"open_log_directory", H, Owner::Logging, ""},
    {"preview_diagnostic_bundle", T, Owner::Logging, arguments_of<LogSelectionArgs>},
    {"export_diagnostic_bundle", T, Owner::Logging, arguments_of<ExportBundleArgs>},
    {"discard_diagnostic_bundle", H, Owner::Logging, arguments_of<SnapshotIdArgs>},
    // Toolchain installations and language tools.
    {"install_language_tools", T, Owner::LanguageTools, "languageId:s tools:json"},
    {"uninstall_language_tools", T, Owner::LanguageTools, "languageId:s"},
    {"cancel_language_tool_install", T, Owner::LanguageTools, "languageId:s"},
    {"check_language_tool_requirements", T, Owner::LanguageTools, "languageId:s tools:json"},
    {"get_tool_path", P, Owner::LanguageTools, "languageId:s toolType:s tools:json"},
    {"lsp_resolve_java_launch", P, Owner::LanguageTools, "workspacePath:s projectJavaHome:s?"},
    {"lsp_rebuild_java_index", P, Owner::LanguageTools, "workspacePath:s workspaceFingerprint:s?"},
    // Maven project model.
    {"maven_load_configuration", P, Owner::Maven, "root:path reactorPath:s"},
    {"maven_write_configuration", P, Owner::Maven, "args:struct"},
    {"maven_resolve_installation", P, Owner::Maven, "root:path overridePath:s?"},
    {"maven_resolve_effective_configuration", T, Owner::Maven, "args:struct"},
    {"maven_read_user_settings", P, Owner::Maven, ""},
    {"maven_write_user_local_repository", P, Owner::Maven, "args:struct"},
    {"maven_create_dependency_output", H, Owner::Maven, "sessionId:s"},
    {"maven_remove_dependency_output", H, Owner::Maven, "sessionId:s"},
    // Run process management.
    {"run_start_process", T, Owner::Run, "args:struct"},
    {"run_stop_process", T, Owner::Run, "windowLabel:s sessionId:s executionId:s?"},
    {"run_write_stdin", H, Owner::Run, "windowLabel:s sessionId:s input:s"},
    {"run_list_owned_processes", H, Owner::Run, "windowLabel:s?"},
    {"run_stop_owned_processes", T, Owner::Run, "windowLabel:s?"},
    {"run_execute_prelaunch", T, Owner::Run, "args:struct"},
    {"run_resolve_launch", P, Owner::Run, "args:struct"},
    {"run_resolve_toolchains", T, Owner::Run, "args:struct"},
    {"run_discover_toolchains", P, Owner::Run,
     "root:path javaHomePath:s? mavenExecutablePath:s? runtimeExecutablePaths:struct?"},
    {"run_list_java_sources", P, Owner::Run, "root:path"},
    {"run_write_documents", P, Owner::Run, "args:struct"},
    {"app_prepare_update_install", T, Owner::Run, ""},
    // Debug bridge.
    {"debug_start_session", T, Owner::Debug, "launch:struct"},
    {"debug_connect_session", T, Owner::Debug, "launch:struct"},
    {"debug_send_request", T, Owner::Debug, "request:struct"},
    {"debug_session_ready", H, Owner::Debug, "sessionId:s"},
    {"debug_stop_session", T, Owner::Debug, "sessionId:s"},
    {"debug_stop_workspace_sessions", T, Owner::Debug, "workspacePath:s"},
    {"debug_wait_for_port", T, Owner::Debug, "args:struct"},
    {"debug_allocate_loopback_port", H, Owner::Debug, ""},
    // Terminal.
    {"create_terminal", P, Owner::Terminal, "config:struct onEvent:channel windowLabel:s frontendSessionId:s"},
    {"close_terminal", H, Owner::Terminal, "id:s"},
    {"terminal_write", H, Owner::Terminal, "id:s input:struct"},
    {"terminal_resize", H, Owner::Terminal, "id:s size:struct"},
    {"terminal_set_paused", H, Owner::Terminal, "id:s paused:bool"},
    {"list_shells", T, Owner::Terminal, ""},
    {"warm_terminal_environment", H, Owner::Terminal, ""},
    {"begin_frontend_terminal_session", H, Owner::Terminal, "windowLabel:s sessionId:s"},
    // Agent bridge.
    {"agent_open", P, Owner::Agent, "request:struct"},
    {"agent_send", H, Owner::Agent, "connectionId:s command:json"},
    {"agent_close", T, Owner::Agent, "connectionId:s"},
    {"commit_agent_panel_settings", P, Owner::Agent, "expected:json? next:json credential:struct?"},
    {"agent_clipboard_file_paths", H, Owner::Agent, ""},
    // Plugin host.
    {"declarative_plugins_state", H, Owner::PluginHost, ""},
    {"declarative_plugins_rescan", P, Owner::PluginHost, ""},
    {"declarative_plugins_manifest", H, Owner::PluginHost, "pluginId:s"},
    {"declarative_plugins_set_enabled", T, Owner::PluginHost, "pluginId:s enabled:bool"},
    {"declarative_plugins_uninstall", T, Owner::PluginHost, "pluginId:s"},
    {"declarative_plugins_rollback", T, Owner::PluginHost, "pluginId:s"},
    {"declarative_plugins_prepare_disk_install", P, Owner::PluginHost, "sourcePath:s"},
    {"declarative_plugins_confirm_disk_install", T, Owner::PluginHost, "sessionId:s manifestDigest:s"},
    {"declarative_plugins_cancel_disk_install", P, Owner::PluginHost, "sessionId:s"},
    {"declarative_plugins_resolve_settings", P, Owner::PluginHost, "manifest:json workspacePath:s"},
    {"declarative_plugins_store_setting", P, Owner::PluginHost,
     "pluginId:s settingId:s scope:s workspacePath:s value:json?"},
    {"declarative_plugins_workspace_configuration", P, Owner::PluginHost, "manifest:json languageId:s workspacePath:s"},
    {"declarative_plugins_run_plan", P, Owner::PluginHost,
     "pluginId:s languageId:s relativeFilePath:s userArguments:strings"},
    {"declarative_plugins_test_plan", P, Owner::PluginHost, "pluginId:s languageId:s workspacePath:s"},
    {"declarative_plugins_language_launch", P, Owner::PluginHost, "filePath:s workspacePath:s"},
    {"declarative_plugins_lifecycle_ack", H, Owner::PluginHost, "operationId:s error:s?"},
    // Plugin web pages.
    {"declarative_plugins_open_web_window", T, Owner::PluginPages,
     "pluginId:s windowId:s workspaceId:s workspacePath:s appearance:struct"},
    {"declarative_plugins_close_web_window", H, Owner::PluginPages, "workspaceId:s pluginId:s windowId:s"},
    {"declarative_plugins_close_workspace_pages", H, Owner::PluginPages, "workspaceId:s"},
    {"declarative_plugins_web_windows", H, Owner::PluginPages, ""},
    {"declarative_plugins_web_open_file_ack", H, Owner::PluginPages, "operationId:s error:s?"},
    {"declarative_plugins_web_resolve_file", P, Owner::PluginPages, "workspacePath:path path:path"},
};

ArgKind kind_of(std::string_view token) {
    static const std::unordered_map<std::string_view, ArgKind> kKinds = {
        {"s", ArgKind::String},         {"path", ArgKind::Path},
        {"json", ArgKind::Json},        {"struct", ArgKind::Structure},
        {"strings", ArgKind::StringList}, {"bool", ArgKind::Bool},
        {"i64", ArgKind::Signed},       {"u64", ArgKind::Unsigned},
        {"s?", ArgKind::OptionalString}, {"json?", ArgKind::OptionalJson},
        {"struct?", ArgKind::OptionalStructure}, {"channel", ArgKind::Channel},
    };
    return kKinds.at(token);
}

std::vector<ArgumentRule> parse_args(std::string_view text) {
    std::vector<ArgumentRule> out;
    while (!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view item = text.substr(0, space);
        const auto colon = item.find(':');
        out.push_back({item.substr(0, colon), kind_of(item.substr(colon + 1))});
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    }
    return out;
}

std::vector<UiCommand> build() {
    std::vector<UiCommand> out;
    out.reserve(std::size(kRows));
    for (const Row& row : kRows) out.push_back({row.name, row.runs, row.owner, parse_args(row.kinds), row.decode});
    return out;
}

}  // namespace

const std::vector<UiCommand>& ui_commands() {
    static const std::vector<UiCommand> table = build();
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

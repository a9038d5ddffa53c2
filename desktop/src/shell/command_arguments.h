// The arguments record of every UI command that takes arguments, each declared once with its
// codec table (see shell/argument_codec.h for the member kinds). The command table names each
// command's record; the command's body receives it decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "document_file/agent_document_save.h"
#include "document_file/save_document.h"
#include "json/value.h"
#include "platform/gui/invocation.h"
#include "shell/argument_codec.h"

namespace ombly::desktop {

// ---- shell ----
struct ClaimProjectWindowArgs {
    std::string path;
    std::string workspace_id;
    bool activate = false;
};
struct WorkspaceIdArgs {
    std::string workspace_id;
};
struct CreateAppWindowArgs {
    std::optional<json::Value> request;
};
struct TitleContextArgs {
    JsonStructure context;
};
struct NativeAppearanceArgs {
    std::string theme_type;
    std::optional<std::string> background_color;
};
struct WebAppearanceArgs {
    JsonStructure appearance;
};
struct FilePathArgs {
    std::string file_path;
};
// Any command whose one argument is `path`.
struct PathArgs {
    std::string path;
};
struct SourceTargetArgs {
    std::string source_path;
    std::string target_path;
};

// ---- core bridge and host services ----
struct CoreExecuteArgs {
    std::string request;
};
struct OperationIdArgs {
    std::string operation_id;
};
struct PlatformInvokeArgs {
    std::string command;
    json::Value args;
    gui::Channel git_events;
    gui::Channel agent_events;
    std::optional<json::Value> git_execution;
};
struct ClipboardSetArgs {
    JsonStructure entries;
    JsonStructure operation;
};
struct ClipboardPasteArgs {
    std::string target_directory;
};
struct ReadBoundedArgs {
    std::string path;
    std::uint64_t max_bytes = 0;
};
struct WriteFileArgs {
    std::string path;
    std::string contents;
};
struct SecretKeyArgs {
    std::string key;
};
struct StoreSecretArgs {
    std::string key;
    std::string value;
};
struct TimestampArgs {
    std::int64_t timestamp = 0;
};
struct FontFamilyArgs {
    std::string font_family;
};
struct DistroArgs {
    std::string distro;
};

// ---- documents and watching ----
struct ReadDocumentDetailsArgs {
    std::string path;
    std::optional<std::string> encoding;
};
struct ReadDocumentChangeArgs {
    std::string path;
    std::optional<std::string> encoding;
    std::optional<std::string> known_identity;
};
// save_document_file and save_agent_document take the save requests of the document layer
// as they are (project::DocumentSaveRequest, project::AgentSaveRequest).
struct TrashAgentDocumentArgs {
    std::string workspace;
    std::string path;
    std::string expected_identity;
};
struct AgentDocumentPathArgs {
    std::string workspace;
    std::string path;
};
struct SavedChangesArgs {
    std::string root;
    std::string operation;
    std::optional<json::Value> entry;
    std::optional<std::string> id;
};
struct DocumentWatchesArgs {
    std::uint64_t generation = 0;
    JsonStructure documents;
};
struct PathWatchArgs {
    std::string path;
    std::string runtime_id;
    std::string watch_id;
};
struct WatchIdArgs {
    std::string runtime_id;
    std::string watch_id;
};
struct GitWatchArgs {
    std::string repo_path;
    std::string runtime_id;
    std::string watch_id;
};

// ---- application logging ----
struct FrontendTraceArgs {
    std::string level;
    std::string scope;
    std::string message;
    std::optional<json::Value> payload;
};
struct TraceBatchArgs {
    JsonStructure entries;
};
struct MilestoneArgs {
    std::string milestone;
};
struct DiagnosticLoggingArgs {
    bool enabled = false;
    std::optional<std::string> category;
};
struct LogDirectoryArgs {
    std::optional<std::string> parent_path;
};
struct PreviousLogCleanupArgs {
    bool remove = false;
};
struct LogSelectionArgs {
    JsonStructure selection;
};
struct ExportBundleArgs {
    std::string destination_path;
    std::string snapshot_id;
};
struct SnapshotIdArgs {
    std::string snapshot_id;
};

// ---- areas not built yet: their commands answer "not available" once the arguments decode ----
// read_extension_entrypoint
struct ReadExtensionEntrypointArgs {
    std::string extension_id;
    std::string entry;
};
// get_extension_path, uninstall_extension_new
struct ExtensionIdArgs {
    std::string extension_id;
};
// install_extension_from_url
struct InstallExtensionFromUrlArgs {
    std::string extension_id;
    std::string url;
    std::string checksum;
    std::int64_t size = 0;
};
// install_language_tools, check_language_tool_requirements
struct LanguageToolsArgs {
    std::string language_id;
    json::Value tools;
};
// uninstall_language_tools, cancel_language_tool_install
struct LanguageIdArgs {
    std::string language_id;
};
// get_tool_path
struct GetToolPathArgs {
    std::string language_id;
    std::string tool_type;
    json::Value tools;
};
// lsp_resolve_java_launch
struct LspResolveJavaLaunchArgs {
    std::string workspace_path;
    std::optional<std::string> project_java_home;
};
// lsp_rebuild_java_index
struct LspRebuildJavaIndexArgs {
    std::string workspace_path;
    std::optional<std::string> workspace_fingerprint;
};
// maven_load_configuration
struct MavenLoadConfigurationArgs {
    std::string root;
    std::string reactor_path;
};
// maven_write_configuration, maven_resolve_effective_configuration,
// maven_write_user_local_repository, run_start_process, run_execute_prelaunch, run_resolve_launch,
// run_resolve_toolchains, run_write_documents, debug_wait_for_port
struct NestedArgs {
    JsonStructure args;
};
// maven_resolve_installation
struct MavenResolveInstallationArgs {
    std::string root;
    std::optional<std::string> override_path;
};
// maven_create_dependency_output, maven_remove_dependency_output, debug_session_ready,
// debug_stop_session, declarative_plugins_cancel_disk_install
struct SessionIdArgs {
    std::string session_id;
};
// run_stop_process
struct RunStopProcessArgs {
    std::string window_label;
    std::string session_id;
    std::optional<std::string> execution_id;
};
// run_write_stdin
struct RunWriteStdinArgs {
    std::string window_label;
    std::string session_id;
    std::string input;
};
// run_list_owned_processes, run_stop_owned_processes
struct OptionalWindowLabelArgs {
    std::optional<std::string> window_label;
};
// run_discover_toolchains
struct RunDiscoverToolchainsArgs {
    std::string root;
    std::optional<std::string> java_home_path;
    std::optional<std::string> maven_executable_path;
    std::optional<JsonStructure> runtime_executable_paths;
};
// run_list_java_sources
struct RunListJavaSourcesArgs {
    std::string root;
};
// debug_start_session, debug_connect_session
struct DebugLaunchArgs {
    JsonStructure launch;
};
// debug_send_request, agent_open
struct RequestStructureArgs {
    JsonStructure request;
};
// debug_stop_workspace_sessions
struct WorkspacePathArgs {
    std::string workspace_path;
};
// create_terminal
struct CreateTerminalArgs {
    JsonStructure config;
    gui::Channel on_event;
    std::string window_label;
    std::string frontend_session_id;
};
// close_terminal
struct TerminalIdArgs {
    std::string id;
};
// terminal_write
struct TerminalWriteArgs {
    std::string id;
    JsonStructure input;
};
// terminal_resize
struct TerminalResizeArgs {
    std::string id;
    JsonStructure size;
};
// terminal_set_paused
struct TerminalSetPausedArgs {
    std::string id;
    bool paused = false;
};
// begin_frontend_terminal_session
struct WindowSessionArgs {
    std::string window_label;
    std::string session_id;
};
// agent_send
struct AgentSendArgs {
    std::string connection_id;
    json::Value command;
};
// agent_close
struct ConnectionIdArgs {
    std::string connection_id;
};
// commit_agent_panel_settings
struct CommitAgentPanelSettingsArgs {
    std::optional<json::Value> expected;
    json::Value next;
    std::optional<JsonStructure> credential;
};
// declarative_plugins_manifest, declarative_plugins_uninstall, declarative_plugins_rollback
struct PluginIdArgs {
    std::string plugin_id;
};
// declarative_plugins_set_enabled
struct PluginsSetEnabledArgs {
    std::string plugin_id;
    bool enabled = false;
};
// declarative_plugins_prepare_disk_install
struct PluginsPrepareDiskInstallArgs {
    std::string source_path;
};
// declarative_plugins_confirm_disk_install
struct PluginsConfirmDiskInstallArgs {
    std::string session_id;
    std::string manifest_digest;
};
// declarative_plugins_resolve_settings
struct PluginsResolveSettingsArgs {
    json::Value manifest;
    std::string workspace_path;
};
// declarative_plugins_store_setting
struct PluginsStoreSettingArgs {
    std::string plugin_id;
    std::string setting_id;
    std::string scope;
    std::string workspace_path;
    std::optional<json::Value> value;
};
// declarative_plugins_workspace_configuration
struct PluginsWorkspaceConfigurationArgs {
    json::Value manifest;
    std::string language_id;
    std::string workspace_path;
};
// declarative_plugins_run_plan
struct PluginsRunPlanArgs {
    std::string plugin_id;
    std::string language_id;
    std::string relative_file_path;
    std::vector<std::string> user_arguments;
};
// declarative_plugins_test_plan
struct PluginsTestPlanArgs {
    std::string plugin_id;
    std::string language_id;
    std::string workspace_path;
};
// declarative_plugins_language_launch
struct PluginsLanguageLaunchArgs {
    std::string file_path;
    std::string workspace_path;
};
// declarative_plugins_lifecycle_ack, declarative_plugins_web_open_file_ack
struct OperationAckArgs {
    std::string operation_id;
    std::optional<std::string> error;
};
// declarative_plugins_open_web_window
struct PluginsOpenWebWindowArgs {
    std::string plugin_id;
    std::string window_id;
    std::string workspace_id;
    std::string workspace_path;
    JsonStructure appearance;
};
// declarative_plugins_close_web_window
struct PluginsCloseWebWindowArgs {
    std::string workspace_id;
    std::string plugin_id;
    std::string window_id;
};
// declarative_plugins_web_resolve_file
struct PluginsWebResolveFileArgs {
    std::string workspace_path;
    std::string path;
};

}  // namespace ombly::desktop

namespace ombly::codec {

#define OMBLY_RECORD_OF(Space, Type, ...)                      \
    template <>                                                \
    struct Record<Space::Type> {                               \
        using T = Space::Type;                                 \
        static constexpr std::string_view name = #Type;        \
        static constexpr auto fields = std::tuple{__VA_ARGS__}; \
    }
#define OMBLY_ARGUMENTS(Type, ...) OMBLY_RECORD_OF(ombly::desktop, Type, __VA_ARGS__)
#define OMBLY_PROJECT_ARGUMENTS(Type, ...) OMBLY_RECORD_OF(ombly::project, Type, __VA_ARGS__)

OMBLY_ARGUMENTS(ClaimProjectWindowArgs, required("path", &T::path), required("workspaceId", &T::workspace_id),
                required("activate", &T::activate));
OMBLY_ARGUMENTS(WorkspaceIdArgs, required("workspaceId", &T::workspace_id));
OMBLY_ARGUMENTS(CreateAppWindowArgs, optional("request", &T::request));
OMBLY_ARGUMENTS(TitleContextArgs, required("context", &T::context));
OMBLY_ARGUMENTS(NativeAppearanceArgs, required("themeType", &T::theme_type),
                optional("backgroundColor", &T::background_color));
OMBLY_ARGUMENTS(WebAppearanceArgs, required("appearance", &T::appearance));
OMBLY_ARGUMENTS(FilePathArgs, required("filePath", &T::file_path));
OMBLY_ARGUMENTS(PathArgs, required("path", &T::path));
OMBLY_ARGUMENTS(SourceTargetArgs, required("sourcePath", &T::source_path), required("targetPath", &T::target_path));

OMBLY_ARGUMENTS(CoreExecuteArgs, required("request", &T::request));
OMBLY_ARGUMENTS(OperationIdArgs, required("operationId", &T::operation_id));
OMBLY_ARGUMENTS(PlatformInvokeArgs, required("command", &T::command), required("args", &T::args),
                required("gitEvents", &T::git_events), required("agentEvents", &T::agent_events),
                optional("gitExecution", &T::git_execution));
OMBLY_ARGUMENTS(ClipboardSetArgs, required("entries", &T::entries), required("operation", &T::operation));
OMBLY_ARGUMENTS(ClipboardPasteArgs, required("targetDirectory", &T::target_directory));
OMBLY_ARGUMENTS(ReadBoundedArgs, required("path", &T::path), required("maxBytes", &T::max_bytes));
OMBLY_ARGUMENTS(WriteFileArgs, required("path", &T::path), required("contents", &T::contents));
OMBLY_ARGUMENTS(SecretKeyArgs, required("key", &T::key));
OMBLY_ARGUMENTS(StoreSecretArgs, required("key", &T::key), required("value", &T::value));
OMBLY_ARGUMENTS(TimestampArgs, required("timestamp", &T::timestamp));
OMBLY_ARGUMENTS(FontFamilyArgs, required("fontFamily", &T::font_family));
OMBLY_ARGUMENTS(DistroArgs, required("distro", &T::distro));

OMBLY_ARGUMENTS(ReadDocumentDetailsArgs, required("path", &T::path), optional("encoding", &T::encoding));
OMBLY_ARGUMENTS(ReadDocumentChangeArgs, required("path", &T::path), optional("encoding", &T::encoding),
                optional("knownIdentity", &T::known_identity));
OMBLY_PROJECT_ARGUMENTS(DocumentSaveRequest, required("path", &T::path), required("content", &T::content),
                optional("expectedContent", &T::expected_content), optional("encoding", &T::encoding),
                optional("expectedEncoding", &T::expected_encoding),
                optional("expectedIdentity", &T::expected_identity));
OMBLY_PROJECT_ARGUMENTS(AgentSaveRequest, required("workspace", &T::workspace), required("path", &T::path),
                required("content", &T::content), optional("expectedContent", &T::expected_content),
                optional("encoding", &T::encoding), optional("expectedIdentity", &T::expected_identity));
OMBLY_ARGUMENTS(TrashAgentDocumentArgs, required("workspace", &T::workspace), required("path", &T::path),
                required("expectedIdentity", &T::expected_identity));
OMBLY_ARGUMENTS(AgentDocumentPathArgs, required("workspace", &T::workspace), required("path", &T::path));
OMBLY_ARGUMENTS(SavedChangesArgs, required("root", &T::root), required("operation", &T::operation),
                optional("entry", &T::entry), optional("id", &T::id));
OMBLY_ARGUMENTS(DocumentWatchesArgs, required("generation", &T::generation), required("documents", &T::documents));
OMBLY_ARGUMENTS(PathWatchArgs, required("path", &T::path), required("runtimeId", &T::runtime_id),
                required("watchId", &T::watch_id));
OMBLY_ARGUMENTS(WatchIdArgs, required("runtimeId", &T::runtime_id), required("watchId", &T::watch_id));
OMBLY_ARGUMENTS(GitWatchArgs, required("repoPath", &T::repo_path), required("runtimeId", &T::runtime_id),
                required("watchId", &T::watch_id));

OMBLY_ARGUMENTS(FrontendTraceArgs, required("level", &T::level), required("scope", &T::scope),
                required("message", &T::message), optional("payload", &T::payload));
OMBLY_ARGUMENTS(TraceBatchArgs, required("entries", &T::entries));
OMBLY_ARGUMENTS(MilestoneArgs, required("milestone", &T::milestone));
OMBLY_ARGUMENTS(DiagnosticLoggingArgs, required("enabled", &T::enabled), optional("category", &T::category));
OMBLY_ARGUMENTS(LogDirectoryArgs, optional("parentPath", &T::parent_path));
OMBLY_ARGUMENTS(PreviousLogCleanupArgs, required("delete", &T::remove));
OMBLY_ARGUMENTS(LogSelectionArgs, required("selection", &T::selection));
OMBLY_ARGUMENTS(ExportBundleArgs, required("destinationPath", &T::destination_path),
                required("snapshotId", &T::snapshot_id));
OMBLY_ARGUMENTS(SnapshotIdArgs, required("snapshotId", &T::snapshot_id));

OMBLY_ARGUMENTS(ReadExtensionEntrypointArgs, required("extensionId", &T::extension_id), required("entry", &T::entry));
OMBLY_ARGUMENTS(ExtensionIdArgs, required("extensionId", &T::extension_id));
OMBLY_ARGUMENTS(InstallExtensionFromUrlArgs, required("extensionId", &T::extension_id), required("url", &T::url),
                required("checksum", &T::checksum), required("size", &T::size));
OMBLY_ARGUMENTS(LanguageToolsArgs, required("languageId", &T::language_id), required("tools", &T::tools));
OMBLY_ARGUMENTS(LanguageIdArgs, required("languageId", &T::language_id));
OMBLY_ARGUMENTS(GetToolPathArgs, required("languageId", &T::language_id), required("toolType", &T::tool_type),
                required("tools", &T::tools));
OMBLY_ARGUMENTS(LspResolveJavaLaunchArgs, required("workspacePath", &T::workspace_path),
                optional("projectJavaHome", &T::project_java_home));
OMBLY_ARGUMENTS(LspRebuildJavaIndexArgs, required("workspacePath", &T::workspace_path),
                optional("workspaceFingerprint", &T::workspace_fingerprint));
OMBLY_ARGUMENTS(MavenLoadConfigurationArgs, required("root", &T::root), required("reactorPath", &T::reactor_path));
OMBLY_ARGUMENTS(NestedArgs, required("args", &T::args));
OMBLY_ARGUMENTS(MavenResolveInstallationArgs, required("root", &T::root), optional("overridePath", &T::override_path));
OMBLY_ARGUMENTS(SessionIdArgs, required("sessionId", &T::session_id));
OMBLY_ARGUMENTS(RunStopProcessArgs, required("windowLabel", &T::window_label),
                required("sessionId", &T::session_id), optional("executionId", &T::execution_id));
OMBLY_ARGUMENTS(RunWriteStdinArgs, required("windowLabel", &T::window_label), required("sessionId", &T::session_id),
                required("input", &T::input));
OMBLY_ARGUMENTS(OptionalWindowLabelArgs, optional("windowLabel", &T::window_label));
OMBLY_ARGUMENTS(RunDiscoverToolchainsArgs, required("root", &T::root), optional("javaHomePath", &T::java_home_path),
                optional("mavenExecutablePath", &T::maven_executable_path),
                optional("runtimeExecutablePaths", &T::runtime_executable_paths));
OMBLY_ARGUMENTS(RunListJavaSourcesArgs, required("root", &T::root));
OMBLY_ARGUMENTS(DebugLaunchArgs, required("launch", &T::launch));
OMBLY_ARGUMENTS(RequestStructureArgs, required("request", &T::request));
OMBLY_ARGUMENTS(WorkspacePathArgs, required("workspacePath", &T::workspace_path));
OMBLY_ARGUMENTS(CreateTerminalArgs, required("config", &T::config), required("onEvent", &T::on_event),
                required("windowLabel", &T::window_label), required("frontendSessionId", &T::frontend_session_id));
OMBLY_ARGUMENTS(TerminalIdArgs, required("id", &T::id));
OMBLY_ARGUMENTS(TerminalWriteArgs, required("id", &T::id), required("input", &T::input));
OMBLY_ARGUMENTS(TerminalResizeArgs, required("id", &T::id), required("size", &T::size));
OMBLY_ARGUMENTS(TerminalSetPausedArgs, required("id", &T::id), required("paused", &T::paused));
OMBLY_ARGUMENTS(WindowSessionArgs, required("windowLabel", &T::window_label), required("sessionId", &T::session_id));
OMBLY_ARGUMENTS(AgentSendArgs, required("connectionId", &T::connection_id), required("command", &T::command));
OMBLY_ARGUMENTS(ConnectionIdArgs, required("connectionId", &T::connection_id));
OMBLY_ARGUMENTS(CommitAgentPanelSettingsArgs, optional("expected", &T::expected), required("next", &T::next),
                optional("credential", &T::credential));
OMBLY_ARGUMENTS(PluginIdArgs, required("pluginId", &T::plugin_id));
OMBLY_ARGUMENTS(PluginsSetEnabledArgs, required("pluginId", &T::plugin_id),
                required("enabled", &T::enabled));
OMBLY_ARGUMENTS(PluginsPrepareDiskInstallArgs, required("sourcePath", &T::source_path));
OMBLY_ARGUMENTS(PluginsConfirmDiskInstallArgs, required("sessionId", &T::session_id),
                required("manifestDigest", &T::manifest_digest));
OMBLY_ARGUMENTS(PluginsResolveSettingsArgs, required("manifest", &T::manifest),
                required("workspacePath", &T::workspace_path));
OMBLY_ARGUMENTS(PluginsStoreSettingArgs, required("pluginId", &T::plugin_id),
                required("settingId", &T::setting_id), required("scope", &T::scope),
                required("workspacePath", &T::workspace_path), optional("value", &T::value));
OMBLY_ARGUMENTS(PluginsWorkspaceConfigurationArgs, required("manifest", &T::manifest),
                required("languageId", &T::language_id), required("workspacePath", &T::workspace_path));
OMBLY_ARGUMENTS(PluginsRunPlanArgs, required("pluginId", &T::plugin_id),
                required("languageId", &T::language_id), required("relativeFilePath", &T::relative_file_path),
                required("userArguments", &T::user_arguments));
OMBLY_ARGUMENTS(PluginsTestPlanArgs, required("pluginId", &T::plugin_id),
                required("languageId", &T::language_id), required("workspacePath", &T::workspace_path));
OMBLY_ARGUMENTS(PluginsLanguageLaunchArgs, required("filePath", &T::file_path),
                required("workspacePath", &T::workspace_path));
OMBLY_ARGUMENTS(OperationAckArgs, required("operationId", &T::operation_id), optional("error", &T::error));
OMBLY_ARGUMENTS(PluginsOpenWebWindowArgs, required("pluginId", &T::plugin_id),
                required("windowId", &T::window_id), required("workspaceId", &T::workspace_id),
                required("workspacePath", &T::workspace_path), required("appearance", &T::appearance));
OMBLY_ARGUMENTS(PluginsCloseWebWindowArgs, required("workspaceId", &T::workspace_id),
                required("pluginId", &T::plugin_id), required("windowId", &T::window_id));
OMBLY_ARGUMENTS(PluginsWebResolveFileArgs, required("workspacePath", &T::workspace_path),
                required("path", &T::path));

#undef OMBLY_PROJECT_ARGUMENTS
#undef OMBLY_ARGUMENTS
#undef OMBLY_RECORD_OF

}  // namespace ombly::codec

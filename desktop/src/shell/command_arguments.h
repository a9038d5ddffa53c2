// The arguments record of every UI command that has a body in this build, each declared once
// with its codec table (see shell/argument_codec.h for the member kinds). The command table
// names each command's record; the command's body receives it decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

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

#undef OMBLY_PROJECT_ARGUMENTS
#undef OMBLY_ARGUMENTS
#undef OMBLY_RECORD_OF

}  // namespace ombly::codec

// The events that a language-server session queues for the interface, and the answer that
// hands them out in batches (poll or wait). One flat record serves every kind of event: the
// kind is told by `type`, and each kind fills only the keys it needs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/log_level.h"
#include "java/java_build_report.h"
#include "json/value.h"
#include "lsp/client_diagnostic.h"
#include "lsp/session_status.h"
#include "wire/log_enums.h"

namespace ombly {

enum class LanguageServerEventType {
    Log,
    StateChanged,
    RequestCompleted,
    RequestProgress,
    Diagnostics,
    FeaturesChanged,
    ServerInfoChanged,
    FunctionsChanged,
    VcsProvider,
    ToolchainProviders,
    KeymapImportProviders,
    HostRequest,
    HostRequestCancelled,
    SemanticTokensRefresh,
};

struct EngineError {
    std::string code;
    std::string provider_id;
    std::string session_id;
    std::string stage;
    std::optional<std::string> method;
    std::optional<std::string> document_uri;
    std::string message;
    std::optional<std::string> underlying_message;
    std::optional<std::int32_t> process_exit_code;
    std::optional<JavaBuildReport> java_build_report;
    std::optional<std::string> plugin_error_code;

    friend bool operator==(const EngineError&, const EngineError&) = default;
};

struct ServerInfo {
    std::string name;
    std::optional<std::string> version;

    friend bool operator==(const ServerInfo&, const ServerInfo&) = default;
};

struct MavenProfileProject {
    std::string project_uri;
    TaskStatus status = TaskStatus::Idle;
    std::optional<std::string> error_details;

    friend bool operator==(const MavenProfileProject&, const MavenProfileProject&) = default;
};

struct LanguageServerEvent {
    LanguageServerEventType type = LanguageServerEventType::Log;
    std::optional<std::string> channel;
    std::optional<std::string> plugin_id;
    std::optional<EngineLogRole> role;
    std::optional<std::string> event;
    // Sorted, so that the keys come out in ascending byte order.
    std::optional<std::map<std::string, json::Value>> fields;
    std::optional<diagnostics::LogLevel> catalog_level;
    std::uint64_t sequence = 0;
    std::string provider_id;
    std::string session_id;
    std::optional<SessionStatus> status;
    std::optional<std::string> operation_id;
    std::optional<std::string> method;
    std::optional<std::string> uri;
    std::optional<std::int64_t> version;
    std::optional<std::vector<LspClientDiagnostic>> diagnostics;
    // Written as it is, JSON null included.
    std::optional<json::Value> result;
    std::optional<EngineError> error;
    std::optional<std::vector<std::string>> capabilities;
    std::optional<ServerInfo> server_info;
    std::optional<std::string> level;
    std::optional<std::string> message;
    std::optional<std::string> detail;
    std::optional<MavenProfileProject> maven_profile_project;
    std::optional<TaskStatus> maven_profile_task;

    friend bool operator==(const LanguageServerEvent&, const LanguageServerEvent&) = default;
};

struct SessionEventsResponse {
    std::vector<LanguageServerEvent> events;
    // The session's language-service status object; none when the session has no status.
    std::optional<json::Value> project_preparation;

    friend bool operator==(const SessionEventsResponse&, const SessionEventsResponse&) = default;
};

// Serves both the poll and the wait command.
json::Value encode_lsp_events_response(SessionEventsResponse response);

}  // namespace ombly

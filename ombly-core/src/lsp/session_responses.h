// The small answers of the language-server session commands: a started session, a synced
// document, a delivered host notification, a sent configuration, the log subject of an engine
// process and the id of an operation whose result arrives later as an event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"
#include "lsp/session_status.h"

namespace ombly {

struct StartServerResponse {
    std::string channel;
    std::string session_id;
    SessionStatus status = SessionStatus::Created;
    // None when the session has no server process of its own.
    std::optional<std::uint32_t> process_id;

    friend bool operator==(const StartServerResponse&, const StartServerResponse&) = default;
};

struct SyncDocumentResponse {
    std::int64_t document_version = 0;
    bool changed = false;

    friend bool operator==(const SyncDocumentResponse&, const SyncDocumentResponse&) = default;
};

struct EngineLogSubject {
    std::string channel;
    std::string segment;

    friend bool operator==(const EngineLogSubject&, const EngineLogSubject&) = default;
};

struct ProviderOperationResponse {
    std::string operation_id;

    friend bool operator==(const ProviderOperationResponse&, const ProviderOperationResponse&) = default;
};

json::Value encode_lsp_start_server_response(StartServerResponse response);
json::Value encode_lsp_sync_document_response(SyncDocumentResponse response);
// {"delivered": ...}
json::Value encode_host_notification_response(bool delivered);
// {"sent": ...}
json::Value encode_workspace_configuration_update_response(bool sent);
json::Value encode_engine_log_subject(EngineLogSubject subject);
// Serves every command that starts an operation answered later by a "requestCompleted" event.
json::Value encode_provider_operation_response(ProviderOperationResponse response);

}  // namespace ombly

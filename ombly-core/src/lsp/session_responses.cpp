#include "lsp/session_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly {
namespace {

struct HostNotificationResponse {
    bool delivered = false;
};

struct WorkspaceConfigurationUpdateResponse {
    bool sent = false;
};

}  // namespace
}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::StartServerResponse> {
    using T = ombly::StartServerResponse;
    static constexpr std::string_view name = "StartServerResponse";
    static constexpr auto fields = std::tuple{
        required("channel", &T::channel),
        required("sessionId", &T::session_id),
        required("status", &T::status),
        optional("processId", &T::process_id).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::SyncDocumentResponse> {
    using T = ombly::SyncDocumentResponse;
    static constexpr std::string_view name = "SyncDocumentResponse";
    static constexpr auto fields = std::tuple{
        required("documentVersion", &T::document_version),
        required("changed", &T::changed),
    };
};

template <>
struct ombly::codec::Record<ombly::HostNotificationResponse> {
    using T = ombly::HostNotificationResponse;
    static constexpr std::string_view name = "HostNotificationResponse";
    static constexpr auto fields = std::tuple{required("delivered", &T::delivered)};
};

template <>
struct ombly::codec::Record<ombly::WorkspaceConfigurationUpdateResponse> {
    using T = ombly::WorkspaceConfigurationUpdateResponse;
    static constexpr std::string_view name = "WorkspaceConfigurationUpdateResponse";
    static constexpr auto fields = std::tuple{required("sent", &T::sent)};
};

template <>
struct ombly::codec::Record<ombly::EngineLogSubject> {
    using T = ombly::EngineLogSubject;
    static constexpr std::string_view name = "EngineLogSubject";
    static constexpr auto fields = std::tuple{
        required("channel", &T::channel),
        required("segment", &T::segment),
    };
};

template <>
struct ombly::codec::Record<ombly::ProviderOperationResponse> {
    using T = ombly::ProviderOperationResponse;
    static constexpr std::string_view name = "ProviderOperationResponse";
    static constexpr auto fields = std::tuple{required("operationId", &T::operation_id)};
};

namespace ombly {

json::Value encode_lsp_start_server_response(StartServerResponse response) { return codec::encode(response); }

json::Value encode_lsp_sync_document_response(SyncDocumentResponse response) { return codec::encode(response); }

json::Value encode_host_notification_response(bool delivered) {
    return codec::encode(HostNotificationResponse{delivered});
}

json::Value encode_workspace_configuration_update_response(bool sent) {
    return codec::encode(WorkspaceConfigurationUpdateResponse{sent});
}

json::Value encode_engine_log_subject(EngineLogSubject subject) { return codec::encode(subject); }

json::Value encode_provider_operation_response(ProviderOperationResponse response) {
    return codec::encode(response);
}

}  // namespace ombly

#include "lsp/session_events.h"

#include <array>
#include <tuple>

#include "codec/codec.h"
#include "diagnostics/event_codec.h"

template <>
struct ombly::codec::Enum<ombly::LanguageServerEventType> {
    static constexpr std::array<std::string_view, 14> tokens = {
        "log",
        "stateChanged",
        "requestCompleted",
        "requestProgress",
        "diagnostics",
        "featuresChanged",
        "serverInfoChanged",
        "functionsChanged",
        "vcsProvider",
        "toolchainProviders",
        "keymapImportProviders",
        "hostRequest",
        "hostRequestCancelled",
        "semanticTokensRefresh",
    };
};

template <>
struct ombly::codec::Record<ombly::EngineError> {
    using T = ombly::EngineError;
    static constexpr std::string_view name = "EngineError";
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("providerId", &T::provider_id),
        required("sessionId", &T::session_id),
        required("stage", &T::stage),
        optional("method", &T::method),
        optional("documentUri", &T::document_uri),
        required("message", &T::message),
        optional("underlyingMessage", &T::underlying_message),
        optional("processExitCode", &T::process_exit_code),
        optional("javaBuildReport", &T::java_build_report),
        optional("pluginErrorCode", &T::plugin_error_code),
    };
};

template <>
struct ombly::codec::Record<ombly::ServerInfo> {
    using T = ombly::ServerInfo;
    static constexpr std::string_view name = "ServerInfo";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        optional("version", &T::version),
    };
};

template <>
struct ombly::codec::Record<ombly::MavenProfileProject> {
    using T = ombly::MavenProfileProject;
    static constexpr std::string_view name = "MavenProfileProject";
    static constexpr auto fields = std::tuple{
        required("projectUri", &T::project_uri),
        required("status", &T::status),
        optional("errorDetails", &T::error_details),
    };
};

template <>
struct ombly::codec::Record<ombly::LanguageServerEvent> {
    using T = ombly::LanguageServerEvent;
    static constexpr std::string_view name = "LanguageServerEvent";
    static constexpr auto fields = std::tuple{
        required("type", &T::type),
        optional("channel", &T::channel),
        optional("pluginId", &T::plugin_id),
        optional("role", &T::role),
        optional("event", &T::event),
        optional("fields", &T::fields),
        optional("catalogLevel", &T::catalog_level),
        required("sequence", &T::sequence),
        required("providerId", &T::provider_id),
        required("sessionId", &T::session_id),
        optional("status", &T::status),
        optional("operationId", &T::operation_id),
        optional("method", &T::method),
        optional("uri", &T::uri),
        optional("version", &T::version),
        optional("diagnostics", &T::diagnostics),
        optional("result", &T::result),
        optional("error", &T::error),
        optional("capabilities", &T::capabilities),
        optional("serverInfo", &T::server_info),
        optional("level", &T::level),
        optional("message", &T::message),
        optional("detail", &T::detail),
        optional("mavenProfileProject", &T::maven_profile_project),
        optional("mavenProfileTask", &T::maven_profile_task),
    };
};

template <>
struct ombly::codec::Record<ombly::SessionEventsResponse> {
    using T = ombly::SessionEventsResponse;
    static constexpr std::string_view name = "SessionEventsResponse";
    static constexpr auto fields = std::tuple{
        required("events", &T::events),
        optional("projectPreparation", &T::project_preparation).null_when_none(),
    };
};

namespace ombly {

json::Value encode_lsp_events_response(SessionEventsResponse response) { return codec::encode(response); }

}  // namespace ombly

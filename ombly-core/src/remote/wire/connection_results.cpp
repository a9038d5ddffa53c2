#include "remote/wire/connection_results.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Enum<remote::RemoteConnectionStatus> {
    static constexpr std::array<std::string_view, 6> tokens = {
        "connected", "unsupportedPlatform", "authenticationFailed", "hostKeyRejected", "unreachable", "failed"};
};

template <>
struct Record<remote::RemoteHostDetails> {
    using T = remote::RemoteHostDetails;
    static constexpr std::string_view name = "RemoteHostDetails";
    static constexpr auto fields = std::tuple{
        optional("hostName", &T::host_name).null_when_none(),
        optional("operatingSystem", &T::operating_system).null_when_none(),
        optional("kernel", &T::kernel).null_when_none(),
        optional("cpuCount", &T::cpu_count).null_when_none(),
        optional("memoryBytes", &T::memory_bytes).null_when_none(),
        optional("diskTotalBytes", &T::disk_total_bytes).null_when_none(),
        optional("diskAvailableBytes", &T::disk_available_bytes).null_when_none(),
        optional("uptimeSeconds", &T::uptime_seconds).null_when_none(),
    };
};

template <>
struct Record<remote::RemoteHostSystemInfo> {
    using T = remote::RemoteHostSystemInfo;
    static constexpr std::string_view name = "RemoteHostSystemInfo";
    static constexpr auto fields = std::tuple{
        required("system", &T::system),
        required("machine", &T::machine),
        optional("homeDirectory", &T::home_directory).null_when_none(),
        optional("serverTarget", &T::server_target).null_when_none(),
        required("details", &T::details),
    };
};

template <>
struct Record<remote::RemoteSessionSummary> {
    using T = remote::RemoteSessionSummary;
    static constexpr std::string_view name = "RemoteSessionSummary";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("uploaded", &T::uploaded),
        required("hostName", &T::host_name),
        optional("userName", &T::user_name).null_when_none(),
        optional("homeDirectory", &T::home_directory).null_when_none(),
    };
};

template <>
struct Record<remote::RemoteProbeResult> {
    using T = remote::RemoteProbeResult;
    static constexpr std::string_view name = "RemoteProbeResult";
    static constexpr auto fields = std::tuple{
        required("status", &T::status),
        optional("host", &T::host).null_when_none(),
        required("diagnostics", &T::diagnostics),
    };
};

template <>
struct Record<remote::RemoteConnectResult> {
    using T = remote::RemoteConnectResult;
    static constexpr std::string_view name = "RemoteConnectResult";
    static constexpr auto fields = std::tuple{
        required("status", &T::status),
        optional("session", &T::session).null_when_none(),
        optional("host", &T::host).null_when_none(),
        required("diagnostics", &T::diagnostics),
    };
};

}  // namespace ombly::codec

namespace ombly::remote {

json::Value encode_remote_probe_result(RemoteProbeResult result) { return codec::encode(result); }

json::Value encode_remote_connect_result(RemoteConnectResult result) { return codec::encode(result); }

}  // namespace ombly::remote

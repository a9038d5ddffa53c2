// The answers of probing and connecting to a remote host over ssh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"

namespace ombly::remote {

enum class RemoteConnectionStatus {
    Connected,
    UnsupportedPlatform,
    AuthenticationFailed,
    HostKeyRejected,
    Unreachable,
    Failed,
};

struct RemoteHostDetails {
    std::optional<std::string> host_name;
    std::optional<std::string> operating_system;
    std::optional<std::string> kernel;
    std::optional<std::uint32_t> cpu_count;
    std::optional<std::uint64_t> memory_bytes;
    std::optional<std::uint64_t> disk_total_bytes;
    std::optional<std::uint64_t> disk_available_bytes;
    std::optional<std::uint64_t> uptime_seconds;
    friend bool operator==(const RemoteHostDetails&, const RemoteHostDetails&) = default;
};

// Facts about the remote host, as far as the probe or connection learned them.
struct RemoteHostSystemInfo {
    std::string system;
    std::string machine;
    std::optional<std::string> home_directory;
    std::optional<std::string> server_target;
    RemoteHostDetails details;
    friend bool operator==(const RemoteHostSystemInfo&, const RemoteHostSystemInfo&) = default;
};

struct RemoteSessionSummary {
    std::string id;
    // The remote server program was uploaded while connecting.
    bool uploaded = false;
    std::string host_name;
    std::optional<std::string> user_name;
    std::optional<std::string> home_directory;
    friend bool operator==(const RemoteSessionSummary&, const RemoteSessionSummary&) = default;
};

struct RemoteProbeResult {
    RemoteConnectionStatus status = RemoteConnectionStatus::Failed;
    std::optional<RemoteHostSystemInfo> host;
    std::string diagnostics;
    friend bool operator==(const RemoteProbeResult&, const RemoteProbeResult&) = default;
};

struct RemoteConnectResult {
    RemoteConnectionStatus status = RemoteConnectionStatus::Failed;
    std::optional<RemoteSessionSummary> session;
    std::optional<RemoteHostSystemInfo> host;
    std::string diagnostics;
    friend bool operator==(const RemoteConnectResult&, const RemoteConnectResult&) = default;
};

json::Value encode_remote_probe_result(RemoteProbeResult result);
json::Value encode_remote_connect_result(RemoteConnectResult result);

}  // namespace ombly::remote

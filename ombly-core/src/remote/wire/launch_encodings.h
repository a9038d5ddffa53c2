// What the core hands out for starting programs: the effective network proxy policy, the
// environment built for a launch, and the parameters of a process started on the remote host.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "wire/settings_enums.h"

namespace ombly {

// Host, user name, password and exclusions are empty and the port is 0 unless the policy is
// custom; `configured` is true exactly then.
struct ProxyPolicyResponse {
    ProxyPolicyMode policy = ProxyPolicyMode::System;
    ProxyType proxy_type = ProxyType::Http;
    std::string host;
    std::uint16_t port = 0;
    std::string username;
    std::string password;
    std::vector<std::string> exclusions;
    bool configured = false;
    friend bool operator==(const ProxyPolicyResponse&, const ProxyPolicyResponse&) = default;
};

// Name to value, written in ascending byte order of the names.
using LaunchEnvironment = std::map<std::string, std::string>;

json::Value encode_proxy_policy_response(ProxyPolicyResponse response);
// {"environment": {...}}
json::Value encode_environment(LaunchEnvironment environment);

}  // namespace ombly

namespace ombly::remote {

// The base environment the host starts a process in.
enum class SpawnEnvironment { Server, Login };

struct SpawnParams {
    // Chosen by the client; the process's events carry it.
    std::uint64_t process_id = 0;
    std::vector<std::string> argv;
    std::optional<std::string> cwd;
    SpawnEnvironment environment = SpawnEnvironment::Server;
    std::map<std::string, std::string> env;
    bool pipe_stdin = false;
    friend bool operator==(const SpawnParams&, const SpawnParams&) = default;
};

// The `params` object of "process.spawn".
json::Object spawn_params_object(SpawnParams params);

}  // namespace ombly::remote

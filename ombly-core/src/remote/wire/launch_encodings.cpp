#include "remote/wire/launch_encodings.h"

#include <array>
#include <tuple>

#include "codec/codec.h"
#include "remote/wire/spawn_params_codec.h"

namespace ombly {
namespace {

struct LaunchEnvironmentResult {
    LaunchEnvironment environment;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<ProxyPolicyResponse> {
    using T = ProxyPolicyResponse;
    static constexpr std::string_view name = "ProxyPolicyResponse";
    static constexpr auto fields = std::tuple{
        required("policy", &T::policy),
        required("proxyType", &T::proxy_type),
        required("host", &T::host),
        required("port", &T::port),
        required("username", &T::username),
        required("password", &T::password),
        required("exclusions", &T::exclusions),
        required("configured", &T::configured),
    };
};

template <>
struct Record<LaunchEnvironmentResult> {
    using T = LaunchEnvironmentResult;
    static constexpr std::string_view name = "LaunchEnvironmentResult";
    static constexpr auto fields = std::tuple{required("environment", &T::environment)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_proxy_policy_response(ProxyPolicyResponse response) { return codec::encode(response); }

json::Value encode_environment(LaunchEnvironment environment) {
    return codec::encode(LaunchEnvironmentResult{std::move(environment)});
}

}  // namespace ombly

namespace ombly::remote {

json::Object spawn_params_object(SpawnParams params) { return std::move(codec::encode(params).as_object()); }

}  // namespace ombly::remote

// Payloads of git.authRespond and remote.authRespond: the open request's id and the answer
// (absent or null cancels the request).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::git::wire {

struct GitAuthRespondRequest {
    std::string request_id;
    std::optional<std::string> answer;
};

struct RemoteAuthRespondRequest {
    std::string request_id;
    std::optional<std::string> answer;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Record<ombly::git::wire::GitAuthRespondRequest> {
    using T = ombly::git::wire::GitAuthRespondRequest;
    static constexpr std::string_view name = "GitAuthRespondRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("requestId", &T::request_id),
        optional("answer", &T::answer),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::RemoteAuthRespondRequest> {
    using T = ombly::git::wire::RemoteAuthRespondRequest;
    static constexpr std::string_view name = "RemoteAuthRespondRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("requestId", &T::request_id),
        optional("answer", &T::answer),
    };
};

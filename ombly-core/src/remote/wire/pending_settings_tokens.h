// TODO: use the shared record. The proxy policy and proxy type token tables are shared
// settings enumerations; until they land these stand-ins carry the same tokens. Swap
// `pending::ProxyPolicyMode` and `pending::ProxyType` for the shared ones and delete this file.
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

namespace ombly::pending {

enum class ProxyPolicyMode { System, Direct, Custom };

enum class ProxyType { Http, Socks5 };

}  // namespace ombly::pending

template <>
struct ombly::codec::Enum<ombly::pending::ProxyPolicyMode> {
    static constexpr std::array<std::string_view, 3> tokens = {"system", "direct", "custom"};
};

template <>
struct ombly::codec::Enum<ombly::pending::ProxyType> {
    static constexpr std::array<std::string_view, 2> tokens = {"http", "socks5"};
};

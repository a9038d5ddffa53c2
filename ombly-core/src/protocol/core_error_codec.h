// Wire form of a core error nested inside other values: the code as its token, the message,
// and `details` only when present.
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "protocol/core_error.h"

template <>
struct ombly::codec::Enum<ombly::CoreErrorCode> {
    static constexpr std::array<std::string_view, 12> tokens = {
        "invalid_request", "workspace_not_found", "permission_denied", "not_supported",
        "runtime_missing", "process_start_failed", "process_failed",   "parse_failed",
        "cancelled",       "timed_out",           "connection_closed", "unknown",
    };
};

template <>
struct ombly::codec::Record<ombly::CoreError> {
    using T = ombly::CoreError;
    static constexpr std::string_view name = "CoreError";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("message", &T::message),
        optional("details", &T::details),
    };
};

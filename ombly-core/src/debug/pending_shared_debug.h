// TODO: use the shared record. The debugger variable and the launch/attach request kind are
// shared with the rest of the core's wire types; until those land, these stand-ins carry the
// same keys and tokens. Swap `pending::DebugVariable` and `pending::DebugRequestKind` for the
// shared ones and delete this file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::pending {

struct DebugVariable {
    std::string name;
    std::string value;
    std::optional<std::string> type;
    std::optional<std::string> evaluate_name;
    std::int64_t variables_reference = 0;
    std::int64_t named_variables = 0;
    std::int64_t indexed_variables = 0;

    friend bool operator==(const DebugVariable&, const DebugVariable&) = default;
};

enum class DebugRequestKind { Launch, Attach };

}  // namespace ombly::pending

template <>
struct ombly::codec::Record<ombly::pending::DebugVariable> {
    using T = ombly::pending::DebugVariable;
    static constexpr std::string_view name = "DebugVariable";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("value", &T::value),
        optional("type", &T::type).null_when_none(),
        optional("evaluateName", &T::evaluate_name).null_when_none(),
        required("variablesReference", &T::variables_reference),
        required("namedVariables", &T::named_variables),
        required("indexedVariables", &T::indexed_variables),
    };
};

template <>
struct ombly::codec::Enum<ombly::pending::DebugRequestKind> {
    static constexpr std::array<std::string_view, 2> tokens = {"launch", "attach"};
};

// One variable of the debugger as the inspection results show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"

namespace ombly {

struct DebugVariable {
    std::string name;
    std::string value;
    std::optional<std::string> type;
    std::optional<std::string> evaluate_name;
    // Children are fetched by this reference; 0 means the variable has none.
    std::int64_t variables_reference = 0;
    std::int64_t named_variables = 0;
    std::int64_t indexed_variables = 0;

    friend bool operator==(const DebugVariable&, const DebugVariable&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::DebugVariable> {
    using T = ombly::DebugVariable;
    static constexpr std::string_view name = "DebugVariable";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("value", &T::value),
        optional("type", &T::type).null_when_none(),
        optional("evaluateName", &T::evaluate_name).null_when_none(),
        defaulted("variablesReference", &T::variables_reference),
        defaulted("namedVariables", &T::named_variables),
        defaulted("indexedVariables", &T::indexed_variables),
    };
};

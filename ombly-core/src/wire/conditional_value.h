// One entry of a conditional argument list of plugin and project-generator declarations:
// a plain argument (a JSON string) or an argument with the conditions under which it applies.
#pragma once

#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"
#include "wire/conditions.h"

namespace ombly {

struct ConditionalValueConditional {
    std::string value;
    Conditions when;

    friend bool operator==(const ConditionalValueConditional&, const ConditionalValueConditional&) = default;
};

using ConditionalValue = std::variant<std::string, ConditionalValueConditional>;

// The list as a JSON array, each entry in its own form.
json::Value encode_conditional_values(const std::vector<ConditionalValue>& values);

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::ConditionalValueConditional> {
    using T = ombly::ConditionalValueConditional;
    static constexpr std::string_view name = "ConditionalValue::Conditional";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("value", &T::value),
        required("when", &T::when),
    };
};

template <>
struct ombly::codec::UntaggedUnion<ombly::ConditionalValue> {
    static constexpr std::string_view name = "ConditionalValue";
};

// The conditions of plugin declarations: one `Condition` object or a list of them. A
// condition names a form field and tests it for equality, inequality or membership.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/codec.h"

namespace ombly {

struct Condition {
    std::string field;
    std::optional<json::Value> equals;
    std::optional<json::Value> not_equals;
    std::optional<std::vector<json::Value>> one_of;

    friend bool operator==(const Condition&, const Condition&) = default;
};

// A single condition, or several that must all hold.
using Conditions = std::variant<Condition, std::vector<Condition>>;

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::Condition> {
    using T = ombly::Condition;
    static constexpr std::string_view name = "Condition";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("field", &T::field),
        optional("equals", &T::equals),
        optional("notEquals", &T::not_equals),
        optional("oneOf", &T::one_of),
    };
};

template <>
struct ombly::codec::UntaggedUnion<ombly::Conditions> {
    static constexpr std::string_view name = "Conditions";
};

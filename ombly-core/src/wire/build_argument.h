// One entry of the argument list of a build-system declaration: a plain argument, or an
// argument that applies only in some selection states. One state is written as a token,
// a list of states as an array, even when it holds one state.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "codec/enum_tokens.h"
#include "json/value.h"

namespace ombly {

enum class BuildArgumentCondition : std::uint8_t {
    ProjectSelected,
    NoProjectSelected,
    NestedProjectSelected,
    NoNestedProjectSelected,
    TargetSelected,
    NoTargetSelected,
    SuiteSelected,
    NoSuiteSelected,
    CaseSelected,
    NoCaseSelected,
};

using BuildArgumentConditions = std::variant<BuildArgumentCondition, std::vector<BuildArgumentCondition>>;

struct BuildArgumentConditional {
    std::string value;
    BuildArgumentConditions when;

    friend bool operator==(const BuildArgumentConditional&, const BuildArgumentConditional&) = default;
};

using BuildArgument = std::variant<std::string, BuildArgumentConditional>;

// The list as a JSON array, each entry in its own form.
json::Value encode_build_arguments(const std::vector<BuildArgument>& arguments);

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::BuildArgumentCondition, "projectSelected", "noProjectSelected", "nestedProjectSelected",
                  "noNestedProjectSelected", "targetSelected", "noTargetSelected", "suiteSelected", "noSuiteSelected",
                  "caseSelected", "noCaseSelected");

template <>
struct ombly::codec::UntaggedUnion<ombly::BuildArgumentConditions> {
    static constexpr std::string_view name = "BuildArgumentConditions";
};

template <>
struct ombly::codec::Record<ombly::BuildArgumentConditional> {
    using T = ombly::BuildArgumentConditional;
    static constexpr std::string_view name = "BuildArgument::Conditional";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("value", &T::value),
        required("when", &T::when),
    };
};

template <>
struct ombly::codec::UntaggedUnion<ombly::BuildArgument> {
    static constexpr std::string_view name = "BuildArgument";
};

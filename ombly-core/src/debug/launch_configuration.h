// The configuration a debug session starts with: its name, launch or attach, the adapter's
// own arguments (passed through in their given order) and the stepping filters.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"
#include "debug/stepping_filters.h"
#include "json/value.h"
#include "wire/run_debug_enums.h"

namespace ombly::debug {

struct DebugLaunchConfiguration {
    std::string name;
    DebugRequestKind request = DebugRequestKind::Launch;
    codec::OrderedMap<json::Value> arguments;
    // None differs from filters that hold only their defaults.
    std::optional<DebugSteppingFilters> stepping_filters;
    friend bool operator==(const DebugLaunchConfiguration&, const DebugLaunchConfiguration&) = default;
};

json::Value encode_java_test_debug_launch_configuration(DebugLaunchConfiguration configuration);

}  // namespace ombly::debug

template <>
struct ombly::codec::Record<ombly::debug::DebugLaunchConfiguration> {
    using T = ombly::debug::DebugLaunchConfiguration;
    static constexpr std::string_view name = "DebugLaunchConfiguration";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("request", &T::request),
        defaulted("arguments", &T::arguments),
        optional("steppingFilters", &T::stepping_filters).null_when_none(),
    };
};

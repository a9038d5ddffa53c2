// Which code stepping passes over, and whether the frames of that code are hidden.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly::debug {

struct DebugSteppingFilters {
    std::vector<std::string> class_name_filters;
    bool skip_synthetics = false;
    bool skip_static_initializers = false;
    bool skip_constructors = false;
    bool hide_filtered_stack_frames = false;

    friend bool operator==(const DebugSteppingFilters&, const DebugSteppingFilters&) = default;
};

json::Value encode_debug_stepping_filters(DebugSteppingFilters filters);

}  // namespace ombly::debug

template <>
struct ombly::codec::Record<ombly::debug::DebugSteppingFilters> {
    using T = ombly::debug::DebugSteppingFilters;
    static constexpr std::string_view name = "DebugSteppingFilters";
    static constexpr auto fields = std::tuple{
        defaulted("classNameFilters", &T::class_name_filters),
        defaulted("skipSynthetics", &T::skip_synthetics),
        defaulted("skipStaticInitializers", &T::skip_static_initializers),
        defaulted("skipConstructors", &T::skip_constructors),
        defaulted("hideFilteredStackFrames", &T::hide_filtered_stack_frames),
    };
};

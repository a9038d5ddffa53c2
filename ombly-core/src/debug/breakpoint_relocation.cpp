#include "debug/breakpoint_relocation.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::debug::RelocatedBreakpoint> {
    using T = ombly::debug::RelocatedBreakpoint;
    static constexpr std::string_view name = "RelocatedBreakpoint";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        optional("column", &T::column).null_when_none(),
        required("enabled", &T::enabled),
        optional("condition", &T::condition).null_when_none(),
        optional("hitCondition", &T::hit_condition).null_when_none(),
        optional("logMessage", &T::log_message).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::debug::BreakpointRelocation> {
    using T = ombly::debug::BreakpointRelocation;
    static constexpr std::string_view name = "BreakpointRelocation";
    static constexpr auto fields = std::tuple{
        required("breakpoints", &T::breakpoints),
        required("originalIndices", &T::original_indices),
    };
};

namespace ombly::debug {

json::Value encode_debug_breakpoint_relocation(BreakpointRelocation relocation) {
    return codec::encode(relocation);
}

}  // namespace ombly::debug

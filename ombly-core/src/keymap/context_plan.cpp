#include "keymap/context_plan.h"

namespace ombly {
namespace {

struct ContextResult {
    bool matches = false;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<keymap::ContextPlan> {
    using T = keymap::ContextPlan;
    static constexpr std::string_view name = "ContextPlan";
    static constexpr auto fields = std::tuple{
        optional("parsed", &T::parsed).null_when_none(),
        optional("error", &T::error).null_when_none(),
    };
};

template <>
struct Record<ContextResult> {
    using T = ContextResult;
    static constexpr std::string_view name = "ContextResult";
    static constexpr auto fields = std::tuple{required("matches", &T::matches)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_keymap_context_plan(keymap::ContextPlan plan) { return codec::encode(plan); }

json::Value encode_keymap_context_result(bool matches) { return codec::encode(ContextResult{matches}); }

}  // namespace ombly

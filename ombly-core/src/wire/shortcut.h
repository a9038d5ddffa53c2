// One key combination of a keymap binding: the key and the modifier keys held with it, in
// the order the shortcut stores them.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "codec/enum_tokens.h"

namespace ombly {

enum class ShortcutModifier : std::uint8_t { Control, Alt, Shift, Meta };

struct Shortcut {
    std::string key;
    std::vector<ShortcutModifier> modifiers;

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::ShortcutModifier, "control", "alt", "shift", "meta");

template <>
struct ombly::codec::Record<ombly::Shortcut> {
    using T = ombly::Shortcut;
    static constexpr std::string_view name = "Shortcut";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("key", &T::key),
        required("modifiers", &T::modifiers),
    };
};

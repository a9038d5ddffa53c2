// One line per enumeration: OMBLY_ENUM_TOKENS(ombly::TaskGroup, "lifecycle", "build", ...)
// declares the wire tokens of E in declaration order (the codec::Enum<E> table).
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

#define OMBLY_ENUM_TOKENS(E, ...)                                                      \
    template <>                                                                        \
    struct ombly::codec::Enum<E> {                                                     \
        static constexpr auto tokens = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

// A keymap context expression compiled into a truth table over the context keys it mentions,
// or the reason it failed to parse. The interface keeps the table and hands it back to have it
// evaluated against its current context.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"

namespace ombly::keymap {

struct ParsedContext {
    // Key j stands for bit j of a table index.
    std::vector<std::string> keys;
    // Entry i: the value when exactly the keys whose bits are set in i are true.
    std::vector<bool> values;
    friend bool operator==(const ParsedContext&, const ParsedContext&) = default;
};

enum class ContextParseErrorCode {
    ExpectedOperand,
    ExpectedClosingParen,
    TooComplex,
    TrailingToken,
    TooLong,
    InvalidCharacter,
    InvalidEscape,
    UnclosedString,
};

struct ContextParseError {
    ContextParseErrorCode code = ContextParseErrorCode::ExpectedOperand;
    std::uint64_t byte_offset = 0;
    friend bool operator==(const ContextParseError&, const ContextParseError&) = default;
};

// Exactly one of the two is set.
struct ContextPlan {
    std::optional<ParsedContext> parsed;
    std::optional<ContextParseError> error;
    friend bool operator==(const ContextPlan&, const ContextPlan&) = default;
};

}  // namespace ombly::keymap

namespace ombly {

json::Value encode_keymap_context_plan(keymap::ContextPlan plan);
// {"matches": ...}
json::Value encode_keymap_context_result(bool matches);

}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<keymap::ParsedContext> {
    using T = keymap::ParsedContext;
    static constexpr std::string_view name = "ParsedContext";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("keys", &T::keys), required("values", &T::values)};
};

template <>
struct Enum<keymap::ContextParseErrorCode> {
    static constexpr std::array<std::string_view, 8> tokens = {
        "expected_operand", "expected_closing_paren", "too_complex",   "trailing_token",
        "too_long",         "invalid_character",      "invalid_escape", "unclosed_string",
    };
};

template <>
struct Record<keymap::ContextParseError> {
    using T = keymap::ContextParseError;
    static constexpr std::string_view name = "ContextParseError";
    static constexpr auto fields = std::tuple{required("code", &T::code), required("byteOffset", &T::byte_offset)};
};

}  // namespace ombly::codec

// Decoding failures and their fixed description texts. Every decoder of the core builds
// its failure through these functions so that the texts read the same everywhere.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace ombly::codec {

struct DecodeError {
    std::string description;
};

// "integer `7`", "string \"x\"", "unit value", "sequence", "map", ...
std::string describe_found(const json::Value& found);

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string accepted_names(std::span<const std::string_view> names);

DecodeError invalid_type(const json::Value& found, std::string_view expected);
DecodeError invalid_value(const json::Value& found, std::string_view expected);
DecodeError invalid_length(std::size_t found, std::string_view expected);
DecodeError missing_field(std::string_view key);
DecodeError duplicate_field(std::string_view key);
DecodeError unknown_field(std::string_view key, std::span<const std::string_view> accepted);
DecodeError unknown_variant(std::string_view token, std::span<const std::string_view> accepted);
DecodeError no_matching_variant(std::string_view union_name);

}  // namespace ombly::codec

// UTF-8 validation and encoding shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombly::json {

// Length of the well-formed UTF-8 sequence that starts at `at` (1 to 4), or 0 when the
// bytes are not one: overlong forms, encoded surrogates and values above U+10FFFF included.
std::size_t utf8_sequence_length(const char* at, const char* end);

bool is_valid_utf8(std::string_view text);

void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace ombly::json

// Unicode word characters and boundaries for text searched with RE2, whose own `\b` and `\w`
// know ASCII only.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombly::diagnostics {

// Letters, marks, decimal and letter numbers, connector punctuation ("_" among them) and the
// two join controls. Invalid UTF-8 bytes are no word characters.
bool is_word_char(char32_t c);

// Whether a word character stands on exactly one side of byte offset `at` of UTF-8 `text`.
bool is_word_boundary(std::string_view text, std::size_t at);

// The offset just past the code point (or invalid byte) at `at`; text.size() + 1 at the end.
std::size_t next_code_point(std::string_view text, std::size_t at);

}  // namespace ombly::diagnostics

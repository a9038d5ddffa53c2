// Small text rules of the Git readers: the splitting of output into lines, NUL-separated pieces
// and white-space separated tokens, and Git's numbers. Decoding, trimming and case mapping come
// from the text library (base/text/, platform/text/).
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::git {

// Without any trailing carriage returns and line feeds (other white space stays). The result
// views its argument, so a temporary string would leave it dangling.
std::string_view trim_line_ends(std::string_view text);
std::string_view trim_line_ends(std::string&& text) = delete;

// Lines split at line feeds; one carriage return before a line feed is dropped; a last line
// without a line feed counts; an empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// Pieces between `separator` bytes, empty pieces dropped.
std::vector<std::string_view> split_nonempty(std::string_view text, char separator);

// Every piece between `separator` bytes, empty ones kept.
std::vector<std::string_view> split_all(std::string_view text, std::string_view separator);

// An unsigned decimal number with at most one leading '+'; none for anything else or on
// overflow.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// A signed decimal 64-bit number with an optional sign; none for anything else.
std::optional<std::int64_t> parse_signed(std::string_view text);

bool starts_with(std::string_view text, std::string_view prefix);

// The pieces between runs of Unicode white space (none empty), at most `max_tokens` of them.
std::vector<std::string_view> split_white_space(std::string_view text, std::size_t max_tokens = SIZE_MAX);

}  // namespace ombly::git

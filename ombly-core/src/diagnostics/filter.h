// The one-line log filter language: whitespace-separated terms that must all hold, each
// optionally negated with a leading "-". Parsing never fails; every rejected token is an
// error with its position, and the tokens without problems still yield terms.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/log_level.h"
#include "diagnostics/record.h"

namespace re2 {
class RE2;
}

namespace ombly::diagnostics::filter {

inline constexpr std::size_t kExpressionLimit = 1024;
inline constexpr std::size_t kPatternLimit = 256;
inline constexpr std::int64_t kRegexMemoryLimit = 1 << 20;

enum class FilterTermKind : std::uint8_t { LevelAtLeast, Level, Op, Event, Channel, Regex, Field, Text };

std::string_view wire_name(FilterTermKind kind);
std::optional<FilterTermKind> kind_from_name(std::string_view name);

struct CompiledFilterTerm {
    std::string value;
    std::optional<std::string> key;
    bool negate = false;
    FilterTermKind kind = FilterTermKind::Text;
    std::string match_text;
    std::shared_ptr<const re2::RE2> regex;
    std::uint64_t start = 0;  // byte offsets of the token, its minus sign included
    std::uint64_t end = 0;
};

struct FilterError {
    std::string code;
    std::string message;
    std::uint64_t start = 0;  // UTF-16 code units
    std::uint64_t end = 0;
};

struct CompiledFilter {
    std::vector<CompiledFilterTerm> terms;
    std::vector<FilterError> errors;
};

CompiledFilter parse_filter(std::string_view expression);
std::optional<LogLevel> level_from_filter_text(std::string_view text);
// The decoded value, or the error code.
struct ValueResult {
    std::optional<std::string> value;
    std::string_view error;
};
ValueResult parse_filter_value(std::string_view text);

// The count of UTF-16 code units in the first `bytes` bytes of `text`.
std::uint64_t utf16_offset(std::string_view text, std::size_t bytes);

// Compiles a user pattern: case-insensitive, Unicode classes for \s \S \w \W \d \D outside
// character classes (and \s \w \d inside them), within the memory limits. Null when it does
// not compile or is too large.
std::shared_ptr<const re2::RE2> compile_user_pattern(std::string_view pattern);

// Whether every term holds for the record read from `channel`.
bool filter_matches(const std::vector<CompiledFilterTerm>& terms, const LogRecord& record, std::string_view channel);
// Whether the lower-cased search text of the record contains `needle` (already lower-cased).
bool record_text_contains(const LogRecord& record, std::string_view channel, std::string_view needle);
std::string search_text(const LogRecord& record, std::string_view channel);

// {"terms": [{"kind", "key" (when present), "value", "negate", "start", "end"}],
//  "errors": [{"start", "end", "code", "message"}]}, positions in UTF-16 code units.
json::Value encode_filter_response(std::string_view expression, const CompiledFilter& filter);

}  // namespace ombly::diagnostics::filter

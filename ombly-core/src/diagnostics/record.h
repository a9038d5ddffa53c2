// The text format of diagnostics log files: a header line, then one record per line of
// space-separated key=value fields, reserved fields first, every line under 8192 bytes.
// Reader and renderers agree exactly; all functions are pure.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "diagnostics/log_level.h"
#include "diagnostics/record_error.h"
#include "json/value.h"

namespace ombly::diagnostics {

struct LogFileHeader {
    std::string session;
    std::uint32_t pid = 0;
    std::string app;
    std::string channel;
    std::string started;
    friend bool operator==(const LogFileHeader&, const LogFileHeader&) = default;
};

struct LogRecord {
    std::string ts;
    LogLevel level = LogLevel::Info;
    std::uint64_t seq = 0;
    std::string event;
    std::optional<std::string> op;
    std::string msg;
    std::map<std::string, std::string> context;  // byte-wise key order
    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// An event on its way into a log file; only scalar field values can be written.
struct StructuredLogEvent {
    std::string ts;
    LogLevel level = LogLevel::Info;
    std::uint64_t seq = 0;
    std::string event;
    std::optional<std::string> op;
    std::string msg;
    std::map<std::string, json::Value> fields;  // byte-wise key order
};

namespace record {

inline constexpr std::size_t kLineBudget = 8192;  // a line must be shorter than this
inline constexpr std::string_view kHeaderMark = "#ombly-log v2 ";

using ParsedLine = std::variant<LogFileHeader, LogRecord>;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The characters a value may be written with without quotes.
inline constexpr auto kBareSafe = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                             c == '+' || c == '-' || c == '.' || c == '/' || c == ':' || c == '@' || c == '_';
    }
    return table;
}();
inline bool is_bare_safe(char c) { return kBareSafe[static_cast<unsigned char>(c)]; }

// What each byte asks of the value it is in: quotes (not bare-safe) and an escape (controls,
// the quote, the backslash, DEL and the lead byte of C1 controls). A value none of whose bytes
// asks for anything is written bare; one without escapes, quoted as it is.
inline constexpr unsigned char kNeedsQuotes = 1, kNeedsEscapes = 2;
inline constexpr auto kEncodingClass = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        unsigned char bits = kBareSafe[static_cast<std::size_t>(c)] ? 0 : kNeedsQuotes;
        if (c < 0x20 || c == '"' || c == '\\' || c == 0x7F || c == 0xC2) bits |= kNeedsEscapes;
        table[static_cast<std::size_t>(c)] = bits;
    }
    return table;
}();
bool is_identity_text(std::string_view text);

RecordResult<ParsedLine> parse_line(std::string_view line);
RecordResult<Fields> parse_fields(std::string_view text);
std::string encode_value(std::string_view value);
// The length encode_value would give, without building it.
std::size_t encoded_length(std::string_view value);
void append_encoded(std::string& out, std::string_view value);
// append_encoded for a caller that already has the value's classes: kEncodingClass of all its
// bytes, or-ed together.
void append_encoded_as(std::string& out, std::string_view value, unsigned classes);
RecordResult<std::string> render_header(const LogFileHeader& header);
std::string render_record(const LogRecord& record);
// A value whose classes (see append_encoded_as) are already known.
struct ClassifiedText {
    std::string_view text;
    unsigned classes = 0;
};
inline void append_value(std::string& out, std::string_view value) { append_encoded(out, value); }
inline void append_value(std::string& out, const ClassifiedText& value) {
    append_encoded_as(out, value.text, value.classes);
}
// The record line of these fields (`op` null when there is none); `context` holds (key, value) pairs in byte-wise key
// order, and a "truncated" field goes last.
template <typename Text, typename Context>
void append_record_line(std::string& line, std::string_view ts, LogLevel level, std::uint64_t seq,
                        std::string_view event, const std::string* op, const Text& msg, const Context& context);
RecordResult<std::string> canonical_timestamp(std::string_view text);
// Whether the text already is a canonical timestamp ("2024-05-01T10:00:00.000Z") of a real
// date and time: then it is its own canonical form, without a round trip through the clock.
bool is_canonical_timestamp(std::string_view text);
RecordResult<std::uint64_t> parse_sequence(std::string_view text);
RecordStatus check_identity(std::string_view text);
RecordStatus check_context_key(std::string_view key);
// Whether check_context_key accepts the key, without the error.
bool is_context_key(std::string_view key);
bool has_reserved_prefix(const std::vector<std::string_view>& keys, const std::vector<std::string_view>& expected);
bool is_session_uuid(std::string_view text);

template <typename Text, typename Context>
void append_record_line(std::string& line, std::string_view ts, LogLevel level, std::uint64_t seq,
                        std::string_view event, const std::string* op, const Text& msg, const Context& context) {
    line.append(ts).push_back(' ');
    line.append(level_name(level));
    line.append(" seq=");
    char digits[24];
    line.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, seq).ptr - digits));
    line.append(" event=").append(event);
    if (op) line.append(" op=").append(*op);
    line.append(" msg=");
    append_value(line, msg);
    bool truncated = false;
    for (const auto& [key, value] : context) {
        if (std::string_view(key) == "truncated") {
            truncated = true;
            continue;
        }
        line.push_back(' ');
        line.append(key).push_back('=');
        append_value(line, value);
    }
    if (!truncated) return;
    for (const auto& [key, value] : context) {
        if (std::string_view(key) != "truncated") continue;
        line.append(" truncated=");
        append_value(line, value);
        break;
    }
}

}  // namespace record

}  // namespace ombly::diagnostics

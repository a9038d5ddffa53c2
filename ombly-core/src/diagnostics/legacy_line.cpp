// The plain-text lines of the legacy per-category log files, read as records.
#include <charconv>
#include <cstdio>

#include "base/text/white_space.h"
#include "diagnostics/query_v2.h"
#include "json/reader.h"
#include "base/text/utf8.h"

namespace ombly::diagnostics::query_v2 {

namespace {

std::string_view trim_leading_space(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        if (!text::is_white_space(text::scalar_or_replacement_at(text, at, length))) break;
        at += length;
    }
    return text.substr(at);
}

RecordResult<std::uint64_t> legacy_sequence(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return fail(errors::invalid_sequence_number());
    for (char c : text) {
        if (c < '0' || c > '9') return fail(errors::invalid_sequence_number());
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return fail(errors::invalid_sequence_number());
    return value;
}

// UTC, capital T and Z, and 0, 3, 6 or 9 fraction digits as the fraction needs.
std::string legacy_timestamp(const Instant& instant) {
    std::string text = format_utc_seconds(instant);
    if (instant.nanos == 0 || text.empty()) return text;
    char fraction[16];
    if (instant.nanos % 1000000 == 0) {
        std::snprintf(fraction, sizeof fraction, ".%03u", instant.nanos / 1000000);
    } else if (instant.nanos % 1000 == 0) {
        std::snprintf(fraction, sizeof fraction, ".%06u", instant.nanos / 1000);
    } else {
        std::snprintf(fraction, sizeof fraction, ".%09u", instant.nanos);
    }
    text.insert(text.size() - 1, fraction);
    return text;
}

}  // namespace

RecordResult<std::vector<std::pair<std::string, std::string>>> parse_legacy_fields(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (true) {
        text = trim_leading_space(text);
        if (text.empty()) return pairs;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return fail(errors::invalid_line_syntax());
        const std::string_view key = text.substr(0, equals);
        if (key.empty() || text::contains_white_space(key)) return fail(errors::invalid_line_syntax());
        bool in_quotes = false;
        bool escape = false;
        std::size_t depth = 0;
        std::size_t at = equals + 1;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (escape) {
                escape = false;
            } else if (in_quotes) {
                if (c == '"') in_quotes = false;
                if (c == '\\') escape = true;
            } else if (c == ' ') {
                if (depth == 0) break;
            } else if (c == '"') {
                in_quotes = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth == 0) return fail(errors::invalid_line_syntax());
                --depth;
            }
        }
        if (in_quotes || escape || depth > 0) return fail(errors::invalid_line_syntax());
        const std::string_view raw = text.substr(equals + 1, at - equals - 1);
        if (raw.empty()) return fail(errors::invalid_line_syntax());
        std::string value(raw);
        if (raw.front() == '"') {
            auto decoded = json::parse(raw);
            if (!decoded || !decoded->is_string()) return fail(errors::invalid_line_syntax());
            value = decoded->as_string();
        }
        pairs.emplace_back(std::string(key), std::move(value));
        text = text.substr(at);
    }
}

RecordResult<LogRecord> parse_legacy_line(std::string_view line) {
    const std::size_t space = line.find(' ');
    const auto instant = parse_rfc3339(line.substr(0, space));
    if (!instant) return fail(errors::invalid_timestamp());
    LogRecord record;
    record.ts = legacy_timestamp(*instant);
    if (record.ts.empty()) return fail(errors::invalid_timestamp());
    std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    rest = trim_leading_space(rest);
    const std::size_t level_end = rest.find(' ');
    if (level_end == std::string_view::npos) return fail(errors::invalid_line_syntax());
    const auto level = level_from_record_text(rest.substr(0, level_end));
    if (!level) return fail(errors::invalid_log_level());
    record.level = *level;
    record.event = std::string(kLegacyEvent);
    rest = trim_leading_space(rest.substr(level_end + 1));
    while (rest.starts_with("[session=") || rest.starts_with("[scope=") || rest.starts_with("[sequence=")) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return fail(errors::invalid_line_syntax());
        const std::size_t equals = rest.find('=');
        const std::string_view name = rest.substr(1, equals - 1);
        const std::string_view value = rest.substr(equals + 1, close - equals - 1);
        if (name == "sequence") {
            auto seq = legacy_sequence(value);
            if (!seq) return fail(std::move(seq).error());
            record.seq = *seq;
        } else {
            record.context.insert_or_assign(std::string(name), std::string(value));
        }
        rest = trim_leading_space(rest.substr(close + 1));
    }
    constexpr std::string_view kMarker = " schema_version=1";
    const std::size_t marker = rest.find(kMarker);
    record.msg = std::string(rest.substr(0, marker));
    if (marker != std::string_view::npos) {
        auto pairs = parse_legacy_fields(rest.substr(marker + kMarker.size()));
        if (!pairs) return fail(std::move(pairs).error());
        for (auto& [key, value] : *pairs) {
            if (key == "op" || key == "operationID" || key == "operation_id") {
                record.op = std::move(value);
            } else if (key == "sequence") {
                auto seq = legacy_sequence(value);
                if (!seq) return fail(std::move(seq).error());
                record.seq = *seq;
            } else {
                record.context.insert_or_assign(std::move(key), std::move(value));
            }
        }
    }
    return record;
}

}  // namespace ombly::diagnostics::query_v2

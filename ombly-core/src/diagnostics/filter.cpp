#include "diagnostics/filter.h"

#include <re2/re2.h>

#include "base/text/ascii_case.h"
#include "base/text/white_space.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::diagnostics::filter {

namespace {

constexpr std::string_view kTokens[] = {"level_at_least", "level", "op", "event", "channel", "regex", "field", "text"};

struct ErrorText {
    std::string_view code;
    std::string_view message;
};

constexpr ErrorText kErrorTexts[] = {
    {"expressionTooLong", "Filter exceeds 1024 UTF-8 bytes"},
    {"unterminatedRegex", "Unterminated regular expression"},
    {"emptyValue", "Filter value is empty"},
    {"regexTooLong", "Regex exceeds 256 characters"},
    {"invalidRegex", "Invalid or oversized regular expression"},
    {"invalidLevel", "Unknown log severity"},
    {"unterminatedQuote", "Unterminated quoted value"},
    {"invalidEscape", "Only quote and backslash may be escaped in quoted values"},
    {"invalidQuote", "Invalid quoted value"},
    {"invalidOperator", "Reserved filters require a colon"},
};

std::string_view message_of(std::string_view code) {
    for (const ErrorText& text : kErrorTexts) {
        if (text.code == code) return text.message;
    }
    return {};
}

// One character of the expression: its code point (or the invalid byte) and its length.
struct Char {
    char32_t code;
    std::size_t length;
};

Char char_at(std::string_view text, std::size_t at) {
    std::size_t next = at;
    const std::optional<char32_t> code = text::next_scalar(text, next);
    return code ? Char{*code, next - at} : Char{text::kReplacementCharacter, 1};
}

bool is_space_at(std::string_view text, std::size_t at) { return text::is_white_space(char_at(text, at).code); }

bool is_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

std::size_t scalar_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += char_at(text, at).length) ++count;
    return count;
}

// Token boundaries by the scanning rules: quotes and an open regex protect white space.
std::size_t token_end(std::string_view text, std::size_t start) {
    const bool negated = text[start] == '-' && start + 1 < text.size() && !is_space_at(text, start + 1);
    const std::size_t body = negated ? start + 1 : start;
    const bool regex_mode = text[body] == '/';
    bool in_quote = text[start] == '"';
    bool escape = false;
    bool regex_closed = false;
    std::size_t at = start + char_at(text, start).length;
    while (at < text.size()) {
        const Char c = char_at(text, at);
        const bool protect = in_quote || (regex_mode && !regex_closed);
        if (!protect && text::is_white_space(c.code)) return at;
        if (escape) {
            escape = false;
        } else if (c.code == '\\') {
            if (regex_mode || in_quote) escape = true;
        } else if (!regex_mode && c.code == '"') {
            in_quote = !in_quote;
        } else if (regex_mode && c.code == '/' && at != body) {
            regex_closed = true;
        }
        at += c.length;
    }
    return at;
}

constexpr std::string_view kUnicodeSpace = "\\t\\n\\x0B\\f\\r\\x{85}\\p{Z}";
constexpr std::string_view kUnicodeWord = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}";
constexpr std::string_view kUnicodeDigit = "\\p{Nd}";

}  // namespace

std::string_view wire_name(FilterTermKind kind) { return kTokens[static_cast<std::size_t>(kind)]; }

std::optional<FilterTermKind> kind_from_name(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kTokens); ++i) {
        if (kTokens[i] == name) return static_cast<FilterTermKind>(i);
    }
    return std::nullopt;
}

std::optional<LogLevel> level_from_filter_text(std::string_view text) {
    if (text.size() > 5) return std::nullopt;
    const std::string lower = text::to_ascii_lower(text);
    if (lower == "debug" || lower == "dbg") return LogLevel::Debug;
    if (lower == "info" || lower == "inf") return LogLevel::Info;
    if (lower == "warn" || lower == "wrn") return LogLevel::Warn;
    if (lower == "error" || lower == "err") return LogLevel::Error;
    return std::nullopt;
}

ValueResult parse_filter_value(std::string_view text) {
    if (text.empty()) return {std::string(), {}};
    if (text.front() != '"') {
        if (text.find('"') != std::string_view::npos) return {std::nullopt, "invalidQuote"};
        return {std::string(text), {}};
    }
    if (text.size() < 2 || text.back() != '"') return {std::nullopt, "unterminatedQuote"};
    std::string value;
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '\\') {
            if (i + 1 >= inner.size() || (inner[i + 1] != '"' && inner[i + 1] != '\\')) return {std::nullopt, "invalidEscape"};
            value.push_back(inner[++i]);
        } else if (c == '"') {
            return {std::nullopt, "invalidQuote"};
        } else {
            value.push_back(c);
        }
    }
    return {std::move(value), {}};
}

std::uint64_t utf16_offset(std::string_view text, std::size_t bytes) {
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++units;
        } else if (c >= 0xF0) {
            units += 2;
        } else if (c >= 0xC0) {
            ++units;
        }
    }
    return units;
}

std::shared_ptr<const re2::RE2> compile_user_pattern(std::string_view pattern) {
    std::string rewritten;
    rewritten.reserve(pattern.size() * 2);
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            std::string_view body;
            bool negated = false;
            switch (next) {
                case 's': body = kUnicodeSpace; break;
                case 'S': body = kUnicodeSpace; negated = true; break;
                case 'w': body = kUnicodeWord; break;
                case 'W': body = kUnicodeWord; negated = true; break;
                case 'd': body = kUnicodeDigit; break;
                case 'D': body = kUnicodeDigit; negated = true; break;
                default: break;
            }
            if (!body.empty() && !(in_class && negated)) {
                if (in_class) {
                    rewritten.append(body);
                } else {
                    rewritten.append(negated ? "[^" : "[").append(body).push_back(']');
                }
            } else {
                rewritten.push_back(c);
                rewritten.push_back(next);
            }
            ++i;
            continue;
        }
        if (!in_class && c == '[') {
            in_class = true;
            rewritten.push_back(c);
            // A "]" right after "[" or "[^" is a literal member.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') rewritten.push_back(pattern[++i]);
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') rewritten.push_back(pattern[++i]);
            continue;
        }
        if (in_class && c == ']') in_class = false;
        rewritten.push_back(c);
    }
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    // RE2 gives two thirds of max_mem to the compiled program and the rest to the lazily
    // built automata: 1.5 MiB caps the program at 1 MiB.
    options.set_max_mem(kRegexMemoryLimit + kRegexMemoryLimit / 2);
    auto compiled = std::make_shared<const RE2>(rewritten, options);
    if (!compiled->ok()) return nullptr;
    return compiled;
}

CompiledFilter parse_filter(std::string_view expression) {
    CompiledFilter filter;
    if (expression.size() > kExpressionLimit) {
        filter.errors.push_back({"expressionTooLong", std::string(message_of("expressionTooLong")), 0, 0});
        return filter;
    }
    std::size_t at = 0;
    while (at < expression.size()) {
        if (is_space_at(expression, at)) {
            at += char_at(expression, at).length;
            continue;
        }
        const std::size_t start = at;
        const std::size_t end = token_end(expression, start);
        at = end;
        const std::string_view token = expression.substr(start, end - start);
        const bool negated = token.size() > 1 && token[0] == '-';
        const std::string_view body = negated ? token.substr(1) : token;

        CompiledFilterTerm term;
        term.negate = negated;
        term.start = start;
        term.end = end;
        std::string_view error;
        std::string_view value_text;
        const std::string lower_body = text::to_ascii_lower(body.substr(0, std::min<std::size_t>(body.size(), 8)));
        if (lower_body.starts_with("level>=")) {
            term.kind = FilterTermKind::LevelAtLeast;
            value_text = body.substr(7);
        } else if (body.front() == '"') {
            term.kind = FilterTermKind::Text;
            value_text = body;
        } else if (body.front() == '/') {
            term.kind = FilterTermKind::Regex;
            if (body.size() < 2 || body.back() != '/') {
                error = "unterminatedRegex";
            } else {
                const std::string_view pattern = body.substr(1, body.size() - 2);
                if (pattern.empty()) {
                    error = "emptyValue";
                } else if (scalar_count(pattern) > kPatternLimit) {
                    error = "regexTooLong";
                } else if (!(term.regex = compile_user_pattern(pattern))) {
                    error = "invalidRegex";
                } else {
                    term.value = std::string(pattern);
                }
            }
        } else {
            term.kind = FilterTermKind::Text;
            value_text = body;
            const std::size_t separator = body.find_first_of(":=");
            if (separator != std::string_view::npos && separator > 0) {
                const std::string_view key = body.substr(0, separator);
                bool key_ok = true;
                for (char c : key) key_ok = key_ok && is_key_char(c);
                if (key_ok) {
                    const std::string lower_key = text::to_ascii_lower(key);
                    value_text = body.substr(separator + 1);
                    const bool reserved = lower_key == "level" || lower_key == "event" || lower_key == "channel" ||
                                          lower_key == "op";
                    if (reserved) {
                        term.kind = lower_key == "level"   ? FilterTermKind::Level
                                    : lower_key == "event" ? FilterTermKind::Event
                                    : lower_key == "op"    ? FilterTermKind::Op
                                                           : FilterTermKind::Channel;
                        if (body[separator] == '=') error = "invalidOperator";
                    } else {
                        term.kind = FilterTermKind::Field;
                        term.key = lower_key;
                    }
                }
            }
        }
        if (error.empty() && term.kind != FilterTermKind::Regex) {
            ValueResult decoded = parse_filter_value(value_text);
            if (!decoded.value) {
                error = decoded.error;
            } else if (decoded.value->empty()) {
                error = "emptyValue";
            } else if (term.kind == FilterTermKind::LevelAtLeast || term.kind == FilterTermKind::Level) {
                const auto level = level_from_filter_text(*decoded.value);
                if (!level) {
                    error = "invalidLevel";
                } else {
                    term.value = text::to_ascii_lower(level_name(*level));
                }
            } else {
                term.value = std::move(*decoded.value);
            }
        }
        if (!error.empty()) {
            filter.errors.push_back({std::string(error), std::string(message_of(error)), utf16_offset(expression, start),
                                     utf16_offset(expression, end)});
            continue;
        }
        term.match_text = platform::text::to_simple_lower(term.value);
        filter.terms.push_back(std::move(term));
    }
    return filter;
}

namespace {

void append_quoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

bool lower_starts_with(std::string_view text, std::string_view prefix) { return platform::text::to_simple_lower(text).starts_with(prefix); }

bool lower_contains(std::string_view text, std::string_view needle) {
    return platform::text::to_simple_lower(text).find(needle) != std::string::npos;
}

const std::string* context_value(const LogRecord& record, std::string_view key) {
    for (const auto& [name, value] : record.context) {
        if (name.size() == key.size() && text::to_ascii_lower(name) == key) return &value;
    }
    return nullptr;
}

bool hit(const CompiledFilterTerm& term, const LogRecord& record, std::string_view channel) {
    switch (term.kind) {
        case FilterTermKind::LevelAtLeast: return record.level >= *level_from_filter_text(term.match_text);
        case FilterTermKind::Level: return record.level == *level_from_filter_text(term.match_text);
        case FilterTermKind::Op: return record.op && lower_starts_with(*record.op, term.match_text);
        case FilterTermKind::Event: return lower_starts_with(record.event, term.match_text);
        case FilterTermKind::Channel: return lower_starts_with(channel, term.match_text);
        case FilterTermKind::Regex: return term.regex && RE2::PartialMatch(record.msg, *term.regex);
        case FilterTermKind::Field: {
            const std::string& key = *term.key;
            if (key == "ts") return lower_contains(record.ts, term.match_text);
            if (key == "seq") return std::to_string(record.seq).find(term.match_text) != std::string::npos;
            if (key == "msg") return lower_contains(record.msg, term.match_text);
            const std::string* value = context_value(record, key);
            return value && lower_contains(*value, term.match_text);
        }
        case FilterTermKind::Text: return record_text_contains(record, channel, term.match_text);
    }
    return false;
}

}  // namespace

std::string search_text(const LogRecord& record, std::string_view channel) {
    std::string text;
    text.reserve(channel.size() + record.event.size() + record.msg.size() + 16);
    text.append(channel).push_back(' ');
    text.append(record.event).push_back(' ');
    if (record.op) text.append(*record.op);
    text.push_back(' ');
    text.append(record.msg).append(" {");
    bool first = true;
    for (const auto& [key, value] : record.context) {
        if (!first) text.append(", ");
        first = false;
        append_quoted(text, key);
        text.append(": ");
        append_quoted(text, value);
    }
    text.push_back('}');
    return text;
}

bool record_text_contains(const LogRecord& record, std::string_view channel, std::string_view needle) {
    thread_local std::string lowered;
    lowered.clear();
    platform::text::append_simple_lower(lowered, search_text(record, channel));
    return lowered.find(needle) != std::string::npos;
}

bool filter_matches(const std::vector<CompiledFilterTerm>& terms, const LogRecord& record, std::string_view channel) {
    for (const CompiledFilterTerm& term : terms) {
        if (hit(term, record, channel) == term.negate) return false;
    }
    return true;
}

json::Value encode_filter_response(std::string_view expression, const CompiledFilter& filter) {
    json::Array terms;
    terms.reserve(filter.terms.size());
    for (const CompiledFilterTerm& term : filter.terms) {
        json::Object object;
        object.append_new("kind", json::Value(wire_name(term.kind)));
        if (term.key) object.append_new("key", json::Value(*term.key));
        object.append_new("value", json::Value(term.value));
        object.append_new("negate", json::Value(term.negate));
        object.append_new("start", json::Value(utf16_offset(expression, term.start)));
        object.append_new("end", json::Value(utf16_offset(expression, term.end)));
        terms.push_back(json::Value(std::move(object)));
    }
    json::Array errors;
    errors.reserve(filter.errors.size());
    for (const FilterError& error : filter.errors) {
        json::Object object;
        object.append_new("start", json::Value(error.start));
        object.append_new("end", json::Value(error.end));
        object.append_new("code", json::Value(error.code));
        object.append_new("message", json::Value(error.message));
        errors.push_back(json::Value(std::move(object)));
    }
    json::Object answer;
    answer.append_new("terms", json::Value(std::move(terms)));
    answer.append_new("errors", json::Value(std::move(errors)));
    return json::Value(std::move(answer));
}

}  // namespace ombly::diagnostics::filter

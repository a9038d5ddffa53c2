#include "json/reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/text/utf8.h"
#include "json/string_bytes.h"

namespace ombly::json {

std::string ReadError::text() const {
    return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace {

class Parser {
public:
    Parser(std::string_view text, const ReadOptions& options)
        : begin_(text.data()), end_(text.data() + text.size()), at_(begin_), options_(options) {}

    Result<Value, ReadError> run() {
        Value value;
        if (!parse_value(value, 0)) return fail(std::move(error_));
        skip_whitespace();
        if (at_ != end_) {
            set_error("trailing characters", at_);
            return fail(std::move(error_));
        }
        return value;
    }

private:
    // Records the fault found at `where` (a byte of the text, or its end).
    bool set_error(const char* description, const char* where) {
        error_.description = description;
        std::size_t line = 1;
        const char* line_start = begin_;
        for (const char* p = begin_; p < where; ++p) {
            if (*p == '\n') {
                ++line;
                line_start = p + 1;
            }
        }
        error_.line = line;
        error_.column = static_cast<std::size_t>(where - line_start) + (where < end_ ? 1 : 0);
        return false;
    }
    bool set_error(std::string description, const char* where) {
        set_error("", where);
        error_.description = std::move(description);
        return false;
    }
    bool eof_error(const char* description) { return set_error(description, end_); }

    void skip_whitespace() {
        if (at_ != end_ && static_cast<unsigned char>(*at_) > ' ') return;
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\t' || *at_ == '\r')) ++at_;
    }

    bool parse_value(Value& out, std::size_t depth) {
        skip_whitespace();
        if (at_ == end_) return eof_error("EOF while parsing a value");
        switch (*at_) {
            case '{': return parse_object(out, depth + 1);
            case '[': return parse_array(out, depth + 1);
            case '"': {
                std::string text;
                if (!parse_string(text)) return false;
                out = Value(std::move(text));
                return true;
            }
            case 't': return parse_literal("true", Value(true), out);
            case 'f': return parse_literal("false", Value(false), out);
            case 'n': return parse_literal("null", Value(), out);
            default:
                if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return parse_number(out);
                return set_error("expected value", at_);
        }
    }

    bool parse_literal(std::string_view word, Value value, Value& out) {
        for (char expected : word) {
            if (at_ == end_) return eof_error("EOF while parsing a value");
            if (*at_ != expected) return set_error("expected ident", at_);
            ++at_;
        }
        out = std::move(value);
        return true;
    }

    bool enter(std::size_t depth) {
        if (depth > options_.max_depth) return set_error("recursion limit exceeded", at_);
        return true;
    }

    bool parse_array(Value& out, std::size_t depth) {
        if (!enter(depth)) return false;
        ++at_;
        skip_whitespace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            out = Value(Array());
            return true;
        }
        const std::size_t base = items_.size();
        while (true) {
            Value item;
            if (!parse_value(item, depth)) return false;
            items_.push_back(std::move(item));
            skip_whitespace();
            if (at_ == end_) return eof_error("EOF while parsing a list");
            if (*at_ == ',') {
                ++at_;
                skip_whitespace();
                if (at_ != end_ && *at_ == ']') return set_error("trailing comma", at_);
                continue;
            }
            if (*at_ == ']') {
                ++at_;
                Array items(std::make_move_iterator(items_.begin() + base), std::make_move_iterator(items_.end()));
                items_.resize(base);
                out = Value(std::move(items));
                return true;
            }
            return set_error("expected `,` or `]`", at_);
        }
    }

    // The members of the object being read start at `base` in the scratch stack. Small objects
    // are searched linearly; from kIndexedKeys members on, the object keeps a map of its keys so
    // that a huge object cannot make the duplicate check quadratic.
    static constexpr std::size_t kIndexedKeys = 32;

    struct ObjectKeys {
        std::size_t base;
        std::unordered_map<std::string, std::size_t> positions;
    };

    Member* find_key(ObjectKeys& keys, std::string_view key) {
        const std::size_t count = members_.size() - keys.base;
        if (count < kIndexedKeys) {
            for (std::size_t i = keys.base; i < members_.size(); ++i) {
                if (members_[i].key == key) return &members_[i];
            }
            return nullptr;
        }
        if (keys.positions.empty()) {
            for (std::size_t i = keys.base; i < members_.size(); ++i) keys.positions.emplace(members_[i].key, i);
        }
        const auto found = keys.positions.find(std::string(key));
        return found == keys.positions.end() ? nullptr : &members_[found->second];
    }

    void add_member(ObjectKeys& keys, std::string key, Value value) {
        if (!keys.positions.empty()) keys.positions.emplace(key, members_.size());
        members_.push_back(Member{std::move(key), std::move(value)});
    }

    bool parse_object(Value& out, std::size_t depth) {
        if (!enter(depth)) return false;
        ++at_;
        skip_whitespace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            out = Value(Object());
            return true;
        }
        ObjectKeys keys{members_.size(), {}};
        while (true) {
            skip_whitespace();
            if (at_ == end_) return eof_error("EOF while parsing an object");
            if (*at_ != '"') return set_error("key must be a string", at_);
            std::string key;
            if (!parse_string(key)) return false;
            if (options_.reject_duplicate_keys && find_key(keys, key)) {
                return set_error("duplicate field `" + key + "`", at_ - 1);
            }
            skip_whitespace();
            if (at_ == end_) return eof_error("EOF while parsing an object");
            if (*at_ != ':') return set_error("expected `:`", at_);
            ++at_;
            Value value;
            if (!parse_value(value, depth)) return false;
            Member* earlier = options_.reject_duplicate_keys ? nullptr : find_key(keys, key);
            if (earlier) {
                earlier->value = std::move(value);
            } else {
                add_member(keys, std::move(key), std::move(value));
            }
            skip_whitespace();
            if (at_ == end_) return eof_error("EOF while parsing an object");
            if (*at_ == ',') {
                ++at_;
                skip_whitespace();
                if (at_ != end_ && *at_ == '}') return set_error("trailing comma", at_);
                continue;
            }
            if (*at_ == '}') {
                ++at_;
                std::vector<Member> members(std::make_move_iterator(members_.begin() + keys.base),
                                            std::make_move_iterator(members_.end()));
                members_.resize(keys.base);
                out = Value(Object(std::move(members)));
                return true;
            }
            return set_error("expected `,` or `}`", at_);
        }
    }

    // Reads four hex digits after "\u".
    bool parse_hex4(std::uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_ == end_) return eof_error("EOF while parsing a string");
            const char c = *at_;
            std::uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else return set_error("invalid escape", at_);
            unit = unit * 16 + digit;
            ++at_;
        }
        return true;
    }

    bool parse_unicode_escape(std::string& out) {
        std::uint32_t unit;
        if (!parse_hex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return set_error("invalid unicode code point", at_ - 1);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                if (at_ == end_ || (at_[0] == '\\' && end_ - at_ < 2)) return eof_error("EOF while parsing a string");
                return set_error("lone leading surrogate in hex escape", at_);
            }
            at_ += 2;
            std::uint32_t low;
            if (!parse_hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return set_error("lone leading surrogate in hex escape", at_ - 1);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        text::append_utf8(out, unit);
        return true;
    }

    // Scans a run of plain text (ASCII and well-formed UTF-8) up to the next quote, backslash,
    // control character or invalid byte; answers where it stopped.
    const char* scan_plain(const char* at) const {
        while (at != end_) {
            const auto c = static_cast<unsigned char>(*at);
            if (!kStringSpecial[c]) {
                ++at;
                continue;
            }
            if (c < 0x80) return at;
            const std::size_t length = text::utf8_sequence_length(at, end_);
            if (length == 0) return at;
            at += length;
        }
        return at;
    }

    bool parse_string(std::string& out) {
        ++at_;  // the opening quote
        {
            // The common case: no escapes, so the text is built once at its final size.
            const char* stop = scan_plain(at_);
            if (stop != end_ && *stop == '"') {
                out.assign(at_, stop);
                at_ = stop + 1;
                return true;
            }
        }
        while (true) {
            const char* run = at_;
            at_ = scan_plain(at_);
            out.append(run, at_);
            if (at_ == end_) return eof_error("EOF while parsing a string");
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                ++at_;
                if (at_ == end_) return eof_error("EOF while parsing a string");
                const char escape = *at_++;
                switch (escape) {
                    case '"': out.push_back('"'); break;
                    case '\\': out.push_back('\\'); break;
                    case '/': out.push_back('/'); break;
                    case 'b': out.push_back('\b'); break;
                    case 'f': out.push_back('\f'); break;
                    case 'n': out.push_back('\n'); break;
                    case 'r': out.push_back('\r'); break;
                    case 't': out.push_back('\t'); break;
                    case 'u':
                        if (!parse_unicode_escape(out)) return false;
                        break;
                    default: return set_error("invalid escape", at_ - 1);
                }
                continue;
            }
            if (c < 0x20) return set_error("control character (\\u0000-\\u001F) found while parsing a string", at_);
            return set_error("invalid unicode code point", at_);
        }
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    bool parse_number(Value& out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_) return eof_error("EOF while parsing a value");
        if (!is_digit(*at_)) return set_error("invalid number", at_);
        bool integral = true;
        bool overflow = false;
        std::uint64_t magnitude = 0;
        if (*at_ == '0') {
            ++at_;
            if (at_ != end_ && is_digit(*at_)) return set_error("invalid number", at_);
        } else {
            while (at_ != end_ && is_digit(*at_)) {
                const auto digit = static_cast<std::uint64_t>(*at_ - '0');
                if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
                else magnitude = magnitude * 10 + digit;
                ++at_;
            }
        }
        if (at_ != end_ && *at_ == '.') {
            integral = false;
            ++at_;
            if (at_ == end_) return eof_error("EOF while parsing a value");
            if (!is_digit(*at_)) return set_error("invalid number", at_);
            while (at_ != end_ && is_digit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_) return eof_error("EOF while parsing a value");
            if (!is_digit(*at_)) return set_error("invalid number", at_);
            while (at_ != end_ && is_digit(*at_)) ++at_;
        }
        if (integral && !overflow) {
            if (!negative) {
                out = Value(magnitude);
                return true;
            }
            if (magnitude == 0) {
                out = Value(-0.0);
                return true;
            }
            if (magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
                out = Value(static_cast<std::int64_t>(0 - magnitude));
                return true;
            }
        }
        double number = 0;
        const auto parsed = std::from_chars(start, at_, number);
        if (parsed.ec == std::errc::result_out_of_range) {
            // Underflow towards zero is a valid tiny number; only overflow is refused.
            if (!has_negative_exponent(start, at_)) return set_error("number out of range", at_ - 1);
            number = negative ? -0.0 : 0.0;
        } else if (parsed.ec != std::errc()) {
            return set_error("invalid number", start);
        }
        if (std::isinf(number)) return set_error("number out of range", at_ - 1);
        out = Value(number);
        return true;
    }

    // Whether a number that did not fit has a negative exponent (it underflowed).
    static bool has_negative_exponent(const char* start, const char* stop) {
        for (const char* p = start; p < stop; ++p) {
            if ((*p == 'e' || *p == 'E') && p + 1 < stop && p[1] == '-') return true;
        }
        return false;
    }

    const char* begin_;
    const char* end_;
    const char* at_;
    const ReadOptions& options_;
    ReadError error_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

}  // namespace

Result<Value, ReadError> parse(std::string_view text, const ReadOptions& options) {
    return Parser(text, options).run();
}

}  // namespace ombly::json

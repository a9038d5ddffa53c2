#include "diagnostics/record.h"

#include <array>
#include <charconv>
#include <cstring>

#include "diagnostics/channel.h"
#include "diagnostics/timestamp.h"
#include "base/text/utf8.h"

namespace ombly::diagnostics::record {

namespace {

bool is_key_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool is_control(std::uint32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// U+0080-U+009F are the two-byte sequences C2 80 to C2 9F.
bool is_c1_at(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

bool all_bare_safe(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!kBareSafe[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Reads a quoted value starting after its opening quote; `at` ends past the closing quote.
RecordResult<std::string> read_quoted(std::string_view text, std::size_t& at) {
    std::string value;
    while (true) {
        // Printable ASCII other than the quote and the backslash is taken as a run.
        std::size_t run = at;
        while (run < text.size()) {
            const auto b = static_cast<unsigned char>(text[run]);
            if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') break;
            ++run;
        }
        value.append(text.data() + at, run - at);
        at = run;
        if (at >= text.size()) return fail(errors::invalid_line_syntax());
        const char c = text[at];
        if (c == '"') {
            ++at;
            break;
        }
        if (c == '\\') {
            if (at + 1 >= text.size()) return fail(errors::invalid_value_escape());
            const char kind = text[at + 1];
            at += 2;
            switch (kind) {
                case '\\': value.push_back('\\'); continue;
                case '"': value.push_back('"'); continue;
                case 'n': value.push_back('\n'); continue;
                case 'r': value.push_back('\r'); continue;
                case 't': value.push_back('\t'); continue;
                case 'u': break;
                default: return fail(errors::invalid_value_escape());
            }
            if (at >= text.size() || text[at] != '{') return fail(errors::invalid_value_escape());
            ++at;
            std::size_t count = 0;
            int code = 0;
            while (at < text.size() && text[at] != '}') {
                if (!is_hex(text[at]) || count >= 2) return fail(errors::invalid_value_escape());
                code = code * 16 + hex_value(text[at]);
                ++count;
                ++at;
            }
            if (at >= text.size() || count != 2 || !is_control(static_cast<std::uint32_t>(code)))
                return fail(errors::invalid_value_escape());
            ++at;
            text::append_utf8(value, static_cast<std::uint32_t>(code));
            continue;
        }
        if (is_control(static_cast<unsigned char>(c)) || is_c1_at(text, at)) return fail(errors::invalid_line_syntax());
        const std::size_t length = text::utf8_sequence_length(text.data() + at, text.data() + text.size());
        if (length == 0) return fail(errors::invalid_line_syntax());
        value.append(text.substr(at, length));
        at += length;
    }
    if (all_bare_safe(value)) return fail(errors::invalid_line_syntax());
    return value;
}

}  // namespace

bool is_identity_text(std::string_view text) { return all_bare_safe(text); }

bool is_session_uuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !is_hex(text[i])) return false;
    }
    return true;
}

RecordResult<Fields> parse_fields(std::string_view text) {
    Fields fields;
    fields.reserve(8);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos) return fail(errors::invalid_line_syntax());
        const std::string_view key = text.substr(at, equals - at);
        if (key.empty()) return fail(errors::invalid_field_key());
        for (char c : key) {
            if (!is_key_char(c)) return fail(errors::invalid_field_key());
        }
        at = equals + 1;
        std::string value;
        if (at < text.size() && text[at] == '"') {
            ++at;
            auto quoted = read_quoted(text, at);
            if (!quoted) return fail(std::move(quoted).error());
            value = std::move(quoted).value();
        } else {
            const std::size_t space = std::min(text.find(' ', at), text.size());
            const std::string_view bare = text.substr(at, space - at);
            if (!all_bare_safe(bare)) return fail(errors::invalid_line_syntax());
            value = bare;
            at = space;
        }
        fields.emplace_back(std::string(key), std::move(value));
        if (at == text.size()) break;
        if (text[at] != ' ' || at + 1 == text.size() || text[at + 1] == ' ') return fail(errors::invalid_line_syntax());
        ++at;
    }
    return fields;
}

std::size_t encoded_length(std::string_view value) {
    if (all_bare_safe(value)) return value.size();
    std::size_t length = 2;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\\') {
            length += 2;
        } else if (is_control(c)) {
            length += 6;
        } else if (is_c1_at(value, i)) {
            length += 6;
            ++i;
        } else {
            ++length;
        }
    }
    return length;
}

namespace {

void append_escaped(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Copy the run of characters that need no escape in one go.
        std::size_t run = i;
        while (run < value.size() && (kEncodingClass[static_cast<unsigned char>(value[run])] & kNeedsEscapes) == 0)
            ++run;
        if (run > i) {
            out.append(value.data() + i, run - i);
            i = run - 1;
            continue;
        }
        const auto c = static_cast<unsigned char>(value[i]);
        std::uint32_t control = 0x100;
        switch (c) {
            case '\t': out.append("\\t"); continue;
            case '\n': out.append("\\n"); continue;
            case '\r': out.append("\\r"); continue;
            case '"': out.append("\\\""); continue;
            case '\\': out.append("\\\\"); continue;
            default: break;
        }
        if (is_control(c)) {
            control = c;
        } else if (is_c1_at(value, i)) {
            control = static_cast<unsigned char>(value[i + 1]);
            ++i;
        }
        if (control <= 0xFF) {
            out.append("\\u{");
            out.push_back(kHexDigits[control >> 4]);
            out.push_back(kHexDigits[control & 0xF]);
            out.push_back('}');
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
}

}  // namespace

void append_encoded(std::string& out, std::string_view value) {
    unsigned classes = 0;
    for (char c : value) classes |= kEncodingClass[static_cast<unsigned char>(c)];
    append_encoded_as(out, value, classes);
}

void append_encoded_as(std::string& out, std::string_view value, unsigned classes) {
    if (classes == 0 && !value.empty()) {
        out.append(value);
        return;
    }
    out.push_back('"');
    if ((classes & kNeedsEscapes) == 0) {
        out.append(value);
    } else {
        append_escaped(out, value);
    }
    out.push_back('"');
}

std::string encode_value(std::string_view value) {
    std::string out;
    out.reserve(encoded_length(value));
    append_encoded(out, value);
    return out;
}

namespace {

// The canonical shape as masks over its three 8-byte words: the bytes of its signs with their
// values, and in place of the digits a '0', so that a word with its digits kept can be checked
// for digits as a whole.
constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
constexpr auto shape_bytes(bool signs, bool values) {
    std::array<char, 24> bytes{};
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool sign = kShape[i] != 'd';
        if (!values) bytes[i] = static_cast<char>(sign == signs ? 0xFF : 0);
        else bytes[i] = sign ? kShape[i] : '0';
    }
    return bytes;
}
constexpr auto kSignBytes = shape_bytes(true, false);
constexpr auto kDigitBytes = shape_bytes(false, false);
constexpr auto kShapeValues = shape_bytes(true, true);

std::uint64_t word_at(const char* bytes, std::size_t word) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes + 8 * word, sizeof value);
    return value;
}

bool has_canonical_shape(std::string_view text) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kZeros = 0x3030303030303030ull,
                            kSixes = 0x0606060606060606ull;
    for (std::size_t word = 0; word < 3; ++word) {
        const std::uint64_t value = word_at(text.data(), word);
        const std::uint64_t signs = word_at(kSignBytes.data(), word);
        const std::uint64_t expected = word_at(kShapeValues.data(), word);
        if ((value & signs) != (expected & signs)) return false;
        // The signs now read as '0': each byte is a digit when its high half is 3 and adding
        // 6 keeps it there (no carry leaves a byte below 0x40).
        const std::uint64_t digits = (value & word_at(kDigitBytes.data(), word)) | (kZeros & signs);
        if ((digits & kHigh) != kZeros || ((digits + kSixes) & kHigh) != kZeros) return false;
    }
    return true;
}

}  // namespace

bool is_canonical_timestamp(std::string_view text) {
    if (text.size() != kShape.size() || !has_canonical_shape(text)) return false;
    const auto number = [&](std::size_t at, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + count; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
        return value;
    };
    return is_valid_date(number(0, 4), number(5, 2), number(8, 2)) && number(11, 2) <= 23 && number(14, 2) <= 59 &&
           number(17, 2) <= 60;
}

RecordResult<std::string> canonical_timestamp(std::string_view text) {
    if (is_canonical_timestamp(text)) return std::string(text);
    const auto instant = parse_rfc3339(text);
    if (!instant) return fail(errors::invalid_timestamp());
    std::string canonical = format_utc_millis(*instant);
    if (canonical.size() != 24) return fail(errors::invalid_timestamp());
    return canonical;
}

RecordResult<std::uint64_t> parse_sequence(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return fail(errors::invalid_sequence_number());
    for (char c : text) {
        if (c < '0' || c > '9') return fail(errors::invalid_sequence_number());
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return fail(errors::invalid_sequence_number());
    return value;
}

RecordStatus check_identity(std::string_view text) {
    if (!all_bare_safe(text)) return fail(errors::invalid_identity());
    return Ok{};
}

bool is_context_key(std::string_view key) {
    if (key.empty() || key.size() > 64 || key[0] < 'a' || key[0] > 'z') return false;
    for (char c : key) {
        if (!is_key_char(c)) return false;
    }
    switch (key.size()) {
        case 2: return key != "ts" && key != "op";
        case 3: return key != "seq" && key != "msg";
        case 5: return key != "event" && key != "level";
        default: return true;
    }
}

RecordStatus check_context_key(std::string_view key) {
    if (is_context_key(key)) return Ok{};
    if (key.empty() || key.size() > 64 || key[0] < 'a' || key[0] > 'z') return fail(errors::invalid_field_key());
    for (char c : key) {
        if (!is_key_char(c)) return fail(errors::invalid_field_key());
    }
    return fail(errors::reserved_context_key());  // a well-formed key that is refused is reserved
}

bool has_reserved_prefix(const std::vector<std::string_view>& keys, const std::vector<std::string_view>& expected) {
    if (keys.size() < expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (keys[i] != expected[i]) return false;
    }
    return true;
}

RecordResult<std::string> render_header(const LogFileHeader& header) {
    if (!is_session_uuid(header.session)) return fail(errors::invalid_file_header());
    if (!all_bare_safe(header.app)) return fail(errors::invalid_file_header());
    if (header.channel != "_overflow") {
        auto channel = channel::validate_channel(header.channel);
        if (!channel) return fail(std::move(channel).error());
    }
    std::string session = header.session;
    for (char& c : session) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    auto started = canonical_timestamp(header.started);
    if (!started) return fail(std::move(started).error());
    std::string line;
    line.append(kHeaderMark).append("session=").append(session);
    line.append(" pid=").append(std::to_string(header.pid));
    line.append(" app=").append(header.app);
    line.append(" channel=").append(header.channel);
    line.append(" started=").append(*started);
    if (line.size() >= kLineBudget) return fail(errors::line_budget_exceeded());
    return line;
}

std::string render_record(const LogRecord& record) {
    std::string line;
    line.reserve(64 + record.msg.size());
    append_record_line(line, record.ts, record.level, record.seq, record.event, record.op ? &*record.op : nullptr,
                       record.msg, record.context);
    return line;
}

namespace {

RecordResult<ParsedLine> parse_header(std::string_view line) {
    auto fields = parse_fields(line.substr(kHeaderMark.size()));
    if (!fields) return fail(std::move(fields).error());
    static constexpr std::string_view kKeys[] = {"session", "pid", "app", "channel", "started"};
    if (fields->size() != 5) return fail(errors::invalid_file_header());
    for (std::size_t i = 0; i < 5; ++i) {
        if ((*fields)[i].first != kKeys[i]) return fail(errors::invalid_file_header());
    }
    const std::string& pid_text = (*fields)[1].second;
    std::uint32_t pid = 0;
    const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (pid_text.empty() || error != std::errc() || end != pid_text.data() + pid_text.size())
        return fail(errors::invalid_file_header());
    LogFileHeader header{(*fields)[0].second, pid, (*fields)[2].second, (*fields)[3].second, (*fields)[4].second};
    auto rendered = render_header(header);
    if (!rendered) return fail(std::move(rendered).error());
    if (*rendered != line) return fail(errors::invalid_file_header());
    return ParsedLine(std::move(header));
}

}  // namespace

RecordResult<ParsedLine> parse_line(std::string_view line) {
    if (line.size() >= kLineBudget) return fail(errors::line_budget_exceeded());
    if (line.size() >= kHeaderMark.size() && line.substr(0, kHeaderMark.size()) == kHeaderMark) return parse_header(line);

    const std::size_t first_space = line.find(' ');
    const std::string_view ts = line.substr(0, first_space);
    std::string_view level_text;
    std::string_view field_text;
    if (first_space != std::string_view::npos) {
        const std::string_view rest = line.substr(first_space + 1);
        const std::size_t second_space = rest.find(' ');
        level_text = rest.substr(0, second_space);
        if (second_space != std::string_view::npos) field_text = rest.substr(second_space + 1);
    }
    // The canonical form always has the canonical shape, and a text of that shape that is a
    // real date and time is its own canonical form.
    if (!is_canonical_timestamp(ts)) return fail(errors::invalid_timestamp());
    const auto level = level_from_record_text(level_text);
    if (first_space == std::string_view::npos || !level) return fail(errors::invalid_log_level());

    auto fields = parse_fields(field_text);
    if (!fields) return fail(std::move(fields).error());
    const bool with_op = fields->size() > 2 && (*fields)[2].first == "op";
    const std::size_t reserved = with_op ? 4 : 3;
    static constexpr std::string_view kWithOp[] = {"seq", "event", "op", "msg"};
    static constexpr std::string_view kWithoutOp[] = {"seq", "event", "msg"};
    if (fields->size() < reserved) return fail(errors::misordered_reserved_fields());
    for (std::size_t i = 0; i < reserved; ++i) {
        if ((*fields)[i].first != (with_op ? kWithOp[i] : kWithoutOp[i])) return fail(errors::misordered_reserved_fields());
    }
    LogRecord record;
    record.ts = std::string(ts);
    record.level = *level;
    auto seq = parse_sequence((*fields)[0].second);
    if (!seq) return fail(std::move(seq).error());
    record.seq = *seq;
    if (auto ok = check_identity((*fields)[1].second); !ok) return fail(std::move(ok).error());
    record.event = std::move((*fields)[1].second);
    if (with_op) {
        if (auto ok = check_identity((*fields)[2].second); !ok) return fail(std::move(ok).error());
        record.op = std::move((*fields)[2].second);
    }
    record.msg = std::move((*fields)[reserved - 1].second);
    for (std::size_t i = reserved; i < fields->size(); ++i) {
        auto& [key, value] = (*fields)[i];
        if (auto ok = check_context_key(key); !ok) return fail(std::move(ok).error());
        if (!record.context.emplace(std::move(key), std::move(value)).second) return fail(errors::duplicate_context_key());
    }
    return ParsedLine(std::move(record));
}

}  // namespace ombly::diagnostics::record

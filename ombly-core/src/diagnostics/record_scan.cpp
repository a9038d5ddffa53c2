#include "diagnostics/record_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "diagnostics/record.h"
#include "base/text/utf8.h"

namespace ombly::diagnostics::record {

namespace {

// Context fields this reader checks for duplicates in place; lines with more go to parse_line.
constexpr std::size_t kMostContextFields = 32;

constexpr auto kKeyChar = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

// Printable ASCII other than the quote and the backslash: taken as it is inside quotes.
constexpr auto kPrintable = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
}();

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool is_control_code(int c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

struct Field {
    std::string_view key;
    std::string_view value;  // as written, quotes included
    bool bare = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool plain() const { return plain_; }
    bool done() const { return at_ == text_.size(); }

    // One field and the separator after it; false when parse_fields would fail.
    bool next(Field& field) {
        const std::size_t start_key = at_;
        while (at_ < text_.size() && kKeyChar[static_cast<unsigned char>(text_[at_])]) ++at_;
        if (at_ == start_key || at_ == text_.size() || text_[at_] != '=') return false;
        field.key = text_.substr(start_key, at_ - start_key);
        ++at_;
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '"') {
            ++at_;
            if (!quoted()) return false;
            field.bare = false;
        } else {
            while (at_ < text_.size() && kBareSafe[static_cast<unsigned char>(text_[at_])]) ++at_;
            if (at_ == start) return false;
            field.bare = true;
        }
        field.value = text_.substr(start, at_ - start);
        if (at_ == text_.size()) return true;
        if (text_[at_] != ' ' || at_ + 1 == text_.size() || text_[at_ + 1] == ' ') return false;
        ++at_;
        return true;
    }

private:
    // A quoted value after its opening quote, as parse_fields reads it, up to past the
    // closing quote.
    bool quoted() {
        bool escaped = false;
        bool ascii = true;
        const std::size_t first = at_;
        while (at_ < text_.size()) {
            at_ = skip_printable(at_);
            if (at_ >= text_.size()) break;
            const auto b = static_cast<unsigned char>(text_[at_]);
            if (kPrintable[b]) {
                ++at_;
                continue;
            }
            if (b == '"') {
                const std::string_view value = text_.substr(first, at_ - first);
                ++at_;
                // A text of bare-safe characters only must not be quoted.
                return escaped || !ascii || value.empty() || !std::all_of(value.begin(), value.end(), [](char c) {
                           return kBareSafe[static_cast<unsigned char>(c)];
                       });
            }
            plain_ = false;
            if (b == '\\') {
                if (!escape()) return false;
                escaped = true;
                continue;
            }
            if (b < 0x80) return false;  // a control character
            const std::size_t length = text::utf8_sequence_length(text_.data() + at_, text_.data() + text_.size());
            if (length == 0) return false;
            if (b == 0xC2 && static_cast<unsigned char>(text_[at_ + 1]) <= 0x9F) return false;
            ascii = false;
            at_ += length;
        }
        return false;
    }

    // Past the run of printable ASCII other than the quote and the backslash at `at`, eight
    // bytes at a time.
    std::size_t skip_printable(std::size_t at) const {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const auto has_zero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
        while (at + 8 <= text_.size()) {
            std::uint64_t x;
            std::memcpy(&x, text_.data() + at, 8);
            // Any byte below 0x20 or above 0x7E (0x7F and the high half), a quote or a backslash.
            const bool stop = ((x - kOnes * 0x20) & ~x & kHighs) != 0 || ((x + kOnes * 0x01) & kHighs) != 0 ||
                              (x & kHighs) != 0 || has_zero(x ^ (kOnes * '"')) || has_zero(x ^ (kOnes * '\\'));
            if (stop) break;
            at += 8;
        }
        while (at < text_.size() && kPrintable[static_cast<unsigned char>(text_[at])]) ++at;
        return at;
    }

    bool escape() {
        if (at_ + 1 >= text_.size()) return false;
        const char kind = text_[at_ + 1];
        at_ += 2;
        switch (kind) {
            case '\\':
            case '"':
            case 'n':
            case 'r':
            case 't': return true;
            case 'u': break;
            default: return false;
        }
        if (at_ + 4 > text_.size() || text_[at_] != '{' || !is_hex(text_[at_ + 1]) || !is_hex(text_[at_ + 2]) ||
            text_[at_ + 3] != '}')
            return false;
        const int code = hex_value(text_[at_ + 1]) * 16 + hex_value(text_[at_ + 2]);
        at_ += 4;
        return is_control_code(code);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool plain_ = true;
};

bool is_reserved_key(std::string_view key) {
    return key == "ts" || key == "op" || key == "seq" || key == "msg" || key == "event" || key == "level";
}

bool valid_context_key(std::string_view key) {
    return key.size() <= 64 && key[0] >= 'a' && key[0] <= 'z' && !is_reserved_key(key);
}

}  // namespace

std::optional<RecordLineView> scan_record_line(std::string_view line) {
    if (line.size() >= kLineBudget || line.starts_with(kHeaderMark)) return std::nullopt;
    const std::size_t first_space = line.find(' ');
    if (first_space == std::string_view::npos) return std::nullopt;
    RecordLineView view;
    view.ts = line.substr(0, first_space);
    if (!is_canonical_timestamp(view.ts)) return std::nullopt;
    const std::string_view rest = line.substr(first_space + 1);
    const std::size_t second_space = rest.find(' ');
    const auto level = level_from_record_text(rest.substr(0, second_space));
    if (!level || second_space == std::string_view::npos) return std::nullopt;  // no fields: no "seq"
    view.level = *level;

    Scanner scanner(rest.substr(second_space + 1));
    Field field;
    // seq, event and op are identities: a quoted value of theirs is never bare-safe text.
    if (!scanner.next(field) || field.key != "seq" || !field.bare) return std::nullopt;
    const auto seq = parse_sequence(field.value);
    if (!seq) return std::nullopt;
    view.seq = *seq;
    if (scanner.done() || !scanner.next(field) || field.key != "event" || !field.bare) return std::nullopt;
    if (scanner.done() || !scanner.next(field)) return std::nullopt;
    if (field.key == "op" && !scanner.done()) {
        if (!field.bare) return std::nullopt;
        view.op = field.value;
        if (!scanner.next(field)) return std::nullopt;
    }
    if (field.key != "msg") return std::nullopt;

    std::array<std::string_view, kMostContextFields> keys;
    std::size_t count = 0;
    while (!scanner.done()) {
        if (!scanner.next(field) || !valid_context_key(field.key) || count == keys.size()) return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            if (keys[i] == field.key) return std::nullopt;
        }
        keys[count++] = field.key;
    }
    view.plain = scanner.plain();
    return view;
}

}  // namespace ombly::diagnostics::record

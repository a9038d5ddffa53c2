#include "diagnostics/unicode_word.h"

#include <re2/re2.h>

#include <cstdlib>
#include <string>

#include "base/text/utf8.h"

namespace ombly::diagnostics {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

char32_t code_point_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) return kInvalid;
    return text::next_scalar(text, at).value_or(kInvalid);
}

char32_t code_point_before(std::string_view text, std::size_t at) {
    if (at == 0 || at > text.size()) return kInvalid;
    std::size_t start = at - 1;
    // Step back over at most three continuation bytes to the lead byte.
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u) --start;
    std::size_t end = start;
    const std::optional<char32_t> c = text::next_scalar(text, end);
    return c && end == at ? *c : kInvalid;
}

const RE2& word_class() {
    static const RE2 pattern("[\\p{L}\\p{M}\\p{Nd}\\p{Nl}\\p{Pc}\\x{200C}\\x{200D}]");
    if (!pattern.ok()) std::abort();
    return pattern;
}

}  // namespace

bool is_word_char(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    std::string encoded;
    text::append_utf8(encoded, c);
    return RE2::FullMatch(encoded, word_class());
}

bool is_word_boundary(std::string_view text, std::size_t at) {
    const char32_t before = code_point_before(text, at);
    const char32_t after = code_point_at(text, at);
    const bool word_before = before != kInvalid && is_word_char(before);
    const bool word_after = after != kInvalid && is_word_char(after);
    return word_before != word_after;
}

std::size_t next_code_point(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size() + 1;
    const std::size_t length = text::utf8_sequence_length(text.data() + at, text.data() + text.size());
    return at + (length == 0 ? 1 : length);
}

}  // namespace ombly::diagnostics

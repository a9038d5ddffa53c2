#include "workspace/file_name_order.h"

#include "base/text/utf16.h"
#include "platform/text/case_mapping.h"

namespace ombly::file_name_order {

namespace {

bool is_digit(char16_t u) { return u >= u'0' && u <= u'9'; }
bool in_punctuation_band(char16_t u) { return u >= 0x21 && u <= 0x2F; }

char16_t single_or(char16_t unit, const std::u32string& mapped) {
    if (mapped.size() == 1 && mapped[0] <= 0xFFFF) return static_cast<char16_t>(mapped[0]);
    return unit;
}

int folded(char16_t x, char16_t y) {
    const char16_t ux = map_case_unit(x, Direction::Upper);
    const char16_t uy = map_case_unit(y, Direction::Upper);
    if (ux == uy) return 0;
    const char16_t lx = map_case_unit(ux, Direction::Lower);
    const char16_t ly = map_case_unit(uy, Direction::Lower);
    return lx < ly ? -1 : (lx > ly ? 1 : 0);
}

struct Run {
    std::size_t spaces = 0, zeros = 0, digits = 0;
    std::size_t length() const { return spaces + zeros + digits; }
};

Run measure(std::u16string_view s, std::size_t at) {
    Run r;
    while (at < s.size() && s[at] == u' ') ++r.spaces, ++at;
    while (at < s.size() && s[at] == u'0') ++r.zeros, ++at;
    while (at < s.size() && is_digit(s[at])) ++r.digits, ++at;
    return r;
}

// One pass; returns <0, 0, >0.
int pass(std::u16string_view a, std::u16string_view b, bool fold) {
    std::size_t j = 0, i = 0;
    while (j < a.size() && i < b.size()) {
        const char16_t x = a[j];
        const char16_t y = b[i];
        if ((is_digit(x) || x == u' ') && (is_digit(y) || y == u' ')) {
            const Run ra = measure(a, j);
            const Run rb = measure(b, i);
            if (ra.digits != rb.digits) return ra.digits < rb.digits ? -1 : 1;
            for (std::size_t k = 0; k < ra.digits; ++k) {
                const char16_t da = a[j + ra.spaces + ra.zeros + k];
                const char16_t db = b[i + rb.spaces + rb.zeros + k];
                if (da != db) return da < db ? -1 : 1;
            }
            if (ra.length() != rb.length()) return ra.length() < rb.length() ? -1 : 1;
            for (std::size_t k = 0; k < ra.spaces + ra.zeros; ++k) {
                if (a[j + k] != b[i + k]) return a[j + k] < b[i + k] ? -1 : 1;
            }
            j += ra.length();
            i += rb.length();
            continue;
        }
        if (x == y) {
            ++j, ++i;
            continue;
        }
        if ((x == u'-' && y != u'_') || (y == u'-' && x != u'_')) {
            const char16_t px = x == u'-' ? u'_' : x;
            const char16_t py = y == u'-' ? u'_' : y;
            const int order = fold ? folded(px, py) : (px < py ? -1 : (px > py ? 1 : 0));
            if (order != 0) return order;
            ++j, ++i;
            continue;
        }
        if (x == u' ' && in_punctuation_band(y)) return 1;
        if (y == u' ' && in_punctuation_band(x)) return -1;
        if (fold) {
            const int order = folded(x, y);
            if (order != 0) return order;
        } else {
            return x < y ? -1 : 1;
        }
        ++j, ++i;
    }
    const bool a_left = j < a.size();
    const bool b_left = i < b.size();
    if (a_left != b_left) return a_left ? 1 : -1;
    return 0;
}

}  // namespace

char16_t map_case_unit(char16_t unit, Direction direction) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit;
    if (direction == Direction::Upper) {
        if (unit <= 0xB4) return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 32) : unit;
        return single_or(unit, platform::text::upper_of(unit));
    }
    if (unit == 0x130) return u'i';
    if (unit <= 0xBF) return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : unit;
    return single_or(unit, platform::text::lower_of(unit));
}

std::weak_ordering compare_file_names(std::u16string_view a, std::u16string_view b) {
    if (a.empty() || b.empty()) {
        if (a.empty() && b.empty()) return std::weak_ordering::equivalent;
        return a.empty() ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    int order = pass(a, b, true);
    if (order == 0) order = pass(a, b, false);
    if (order < 0) return std::weak_ordering::less;
    if (order > 0) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

std::u16string to_utf16_or_empty(std::string_view utf8) { return text::to_utf16(utf8).value_or(std::u16string()); }

}  // namespace ombly::file_name_order

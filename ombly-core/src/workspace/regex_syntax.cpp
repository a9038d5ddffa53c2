#include "workspace/regex_syntax.h"

namespace ombly::search_regex {

namespace {

// Inner parts of the Unicode classes, usable inside brackets.
constexpr std::string_view kSpace = "\\t-\\r\\x{85}\\p{Z}";
constexpr std::string_view kDigit = "\\p{Nd}";
constexpr std::string_view kWord = "\\p{L}\\p{M}\\p{Nd}\\p{Nl}\\p{Pc}\\x{200C}\\x{200D}";

std::string_view inner_of(char c) {
    switch (c) {
        case 's': case 'S': return kSpace;
        case 'd': case 'D': return kDigit;
        case 'w': case 'W': return kWord;
        default: return {};
    }
}

}  // namespace

std::string rewrite_unicode_classes(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 16);
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            const std::string_view inner = inner_of(next);
            const bool negated = next == 'S' || next == 'D' || next == 'W';
            if (!inner.empty() && !in_class) {
                out += negated ? "[^" : "[";
                out += inner;
                out += ']';
                ++i;
                continue;
            }
            if (!inner.empty() && in_class && !negated) {
                out += inner;
                ++i;
                continue;
            }
            out += c;
            out += next;
            ++i;
            continue;
        }
        if (!in_class && c == '[') {
            in_class = true;
            out += c;
            // A leading "^" and a leading "]" belong to the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
            continue;
        }
        if (in_class && c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
            const std::size_t close = pattern.find(":]", i + 2);
            if (close != std::string_view::npos) {
                out.append(pattern.substr(i, close + 2 - i));
                i = close + 1;
                continue;
            }
        }
        if (in_class && c == ']') in_class = false;
        out += c;
    }
    return out;
}

}  // namespace ombly::search_regex

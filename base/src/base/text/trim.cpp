#include "base/text/trim.h"

#include "base/text/white_space.h"

namespace ombly::text {

namespace {

// The start of the white-space character that ends just before `end`, or `end` when none.
std::size_t white_space_start_before(std::string_view text, std::size_t begin, std::size_t end) {
    for (std::size_t back = 1; back <= 4 && back <= end - begin; ++back) {
        const std::size_t start = end - back;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
        return white_space_length_at(text.substr(0, end), start) == back ? start : end;
    }
    return end;
}

}  // namespace

std::string_view trim_unicode_white_space(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t length = white_space_length_at(text, begin);
        if (length == 0) break;
        begin += length;
    }
    while (end > begin) {
        const std::size_t start = white_space_start_before(text, begin, end);
        if (start == end) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string_view trim_ascii_white_space(std::string_view text) {
    while (!text.empty() && is_ascii_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_white_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace ombly::text

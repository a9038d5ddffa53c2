#include "wire/text_trim.h"

#include <cstdint>

#include "json/utf8.h"
#include "platform/unicode.h"

namespace ombly {

namespace {

char32_t decode_at(const char* at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(at[0]);
    if (length == 1) return lead;
    char32_t value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(at[i]) & 0x3F);
    return value;
}

// Length of the white-space character that starts at `at`, or 0.
std::size_t white_space_at(const char* at, const char* end) {
    const std::size_t length = json::utf8_sequence_length(at, end);
    if (length == 0) return 0;
    return platform::is_white_space(decode_at(at, length)) ? length : 0;
}

// The start of the white-space character that ends just before `end`, or null.
const char* white_space_before(const char* begin, const char* end) {
    for (std::size_t back = 1; back <= 4 && end - back >= begin; ++back) {
        const char* start = end - back;
        if ((static_cast<unsigned char>(*start) & 0xC0) == 0x80) continue;
        return white_space_at(start, end) == back ? start : nullptr;
    }
    return nullptr;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end) {
        const std::size_t length = white_space_at(begin, end);
        if (length == 0) break;
        begin += length;
    }
    while (end > begin) {
        const char* start = white_space_before(begin, end);
        if (!start) break;
        end = start;
    }
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace ombly

#include "build/canonical_property_keys.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "wire/text_trim.h"

namespace ombly::build {

namespace {

void append_code_point(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, error);
    if (!error) out.append(buffer, static_cast<std::size_t>(length));
}

void append_lower_mapping(std::string& out, UChar32 c) {
    icu::UnicodeString lowered(c);
    lowered.toLower(icu::Locale::getRoot());
    lowered.toUTF8String(out);
}

std::string kebab_lower(std::string_view segment) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(segment.data());
    const auto length = static_cast<int32_t>(segment.size());
    int32_t at = 0;
    while (at < length) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            // Not well-formed UTF-8: copy the bytes as they are.
            out.append(segment.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
        } else if (c == '_') {
            out.push_back('-');
        } else if (u_hasBinaryProperty(c, UCHAR_UPPERCASE)) {
            if (!out.empty()) out.push_back('-');
            append_lower_mapping(out, c);
        } else {
            append_code_point(out, c);
        }
    }
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::vector<std::string> canonical_property_segments(std::string_view name) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view segment = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        segments.push_back(kebab_lower(trim_white_space(segment)));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

}  // namespace ombly::build

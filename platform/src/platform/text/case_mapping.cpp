#include "platform/text/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "base/text/utf16.h"
#include "base/text/utf8.h"

namespace ombly::platform::text {

namespace {

namespace base_text = ombly::text;

using Mapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs an ICU mapping in the root locale (the empty locale id; a null one would pick up the
// process's default locale).
std::u16string map_units(const std::u16string& in, Mapper mapper) {
    std::u16string out(in.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = mapper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                            reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = mapper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), "", &status);
    }
    if (U_FAILURE(status)) return in;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string map_text(std::string_view utf8, Mapper mapper) {
    return base_text::from_utf16_lossy(map_units(base_text::to_utf16_lossy(utf8), mapper));
}

std::u32string map_one(char32_t c, Mapper mapper) {
    std::string utf8;
    base_text::append_utf8(utf8, c);
    return base_text::to_utf32_lossy(map_text(utf8, mapper));
}

}  // namespace

std::string to_lower(std::string_view utf8) {
    if (base_text::is_ascii(utf8)) return base_text::to_ascii_lower(utf8);
    return map_text(utf8, &u_strToLower);
}

std::string to_upper(std::string_view utf8) {
    if (base_text::is_ascii(utf8)) return base_text::to_ascii_upper(utf8);
    return map_text(utf8, &u_strToUpper);
}

std::u32string lower_of(char32_t c) {
    if (c < 0x80) return std::u32string(1, (c >= 'A' && c <= 'Z') ? c + 32 : c);
    return map_one(c, &u_strToLower);
}

std::u32string upper_of(char32_t c) {
    if (c < 0x80) return std::u32string(1, (c >= 'a' && c <= 'z') ? c - 32 : c);
    return map_one(c, &u_strToUpper);
}

char32_t simple_lower_of(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

void append_simple_lower(std::string& out, std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        // ASCII runs are copied in one go, then lower-cased in place.
        const std::size_t ascii = base_text::ascii_prefix_length(utf8.substr(at));
        const std::size_t copied = out.size();
        out.append(utf8.substr(at, ascii));
        for (std::size_t i = copied; i < out.size(); ++i) out[i] = base_text::ascii_lower(out[i]);
        at += ascii;
        if (at == utf8.size()) break;
        const std::size_t start = at;
        const std::optional<char32_t> c = base_text::next_scalar(utf8, at);
        if (c) {
            base_text::append_utf8(out, simple_lower_of(*c));
        } else {
            out.append(utf8.substr(start, at - start));
        }
    }
}

std::string to_simple_lower(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    append_simple_lower(out, utf8);
    return out;
}

bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_numeric(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }
bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }
bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

}  // namespace ombly::platform::text

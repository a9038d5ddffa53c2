#include "platform/text/case_folding.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/text/utf8.h"

namespace ombly::platform::text {
namespace {

constexpr std::size_t max_icu_length = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

UnicodeError icu_error(std::string_view step, UErrorCode status) {
    std::string message(step);
    message += ": ";
    message += u_errorName(status);
    return UnicodeError{UnicodeErrorCode::Internal, std::move(message)};
}

// Runs an ICU function that fills a caller-owned UTF-16 buffer: first with a guessed
// capacity, and once more with the exact capacity it asks for when the guess was short.
template <typename Fill>
Result<std::u16string, UErrorCode> fill_utf16(std::size_t guess, Fill fill) {
    std::u16string out(std::min(guess, max_icu_length), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fill(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = fill(out.data(), length, &status);
    }
    if (U_FAILURE(status)) return fail(status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// For ASCII input the full mapping is the A-Z to a-z mapping and the text is already in
// Form C, so the common case of plain identifiers skips the library entirely.
std::u32string fold_ascii(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c - 'A' + 'a') : static_cast<char32_t>(c));
    }
    return out;
}

Result<std::u16string, UnicodeError> to_utf16(std::string_view utf8) {
    // A UTF-16 string never has more code units than its UTF-8 form has bytes.
    auto converted = fill_utf16(utf8.size(), [&](char16_t* dest, int32_t capacity, UErrorCode* status) {
        int32_t length = 0;
        // U_SENTINEL as substitute: stop with U_INVALID_CHAR_FOUND at the first ill-formed
        // sequence instead of replacing it.
        u_strFromUTF8WithSub(dest, capacity, &length, utf8.data(), static_cast<int32_t>(utf8.size()),
                             U_SENTINEL, nullptr, status);
        return length;
    });
    if (converted) return std::move(converted).value();
    if (converted.error() == U_INVALID_CHAR_FOUND) {
        return fail(UnicodeError{UnicodeErrorCode::InvalidUtf8, "The text is not valid UTF-8"});
    }
    return fail(icu_error("UTF-8 conversion failed", converted.error()));
}

Result<std::u16string, UnicodeError> to_lower(const std::u16string& text) {
    // The empty locale id is the root locale; a null one would pick up the process's
    // default locale and with it, for instance, the Turkish dotless-i rules.
    auto lowered = fill_utf16(text.size() + 16, [&](char16_t* dest, int32_t capacity, UErrorCode* status) {
        return u_strToLower(dest, capacity, text.data(), static_cast<int32_t>(text.size()), "", status);
    });
    if (lowered) return std::move(lowered).value();
    return fail(icu_error("Lower-case mapping failed", lowered.error()));
}

Result<std::u16string, UnicodeError> to_nfc(std::u16string text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return fail(icu_error("Normalization data is unavailable", status));

    const auto length = static_cast<int32_t>(text.size());
    const int32_t normalized_prefix = unorm2_spanQuickCheckYes(nfc, text.data(), length, &status);
    if (U_FAILURE(status)) return fail(icu_error("Normalization failed", status));
    if (normalized_prefix == length) return text;

    auto normalized = fill_utf16(text.size() + 16, [&](char16_t* dest, int32_t capacity, UErrorCode* st) {
        return unorm2_normalize(nfc, text.data(), length, dest, capacity, st);
    });
    if (normalized) return std::move(normalized).value();
    return fail(icu_error("Normalization failed", normalized.error()));
}

std::u32string to_scalar_values(const std::u16string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), at, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

Result<std::u32string, UnicodeError> fold_case_nfc(std::string_view utf8) {
    if (ombly::text::is_ascii(utf8)) return fold_ascii(utf8);
    if (utf8.size() > max_icu_length) {
        return fail(UnicodeError{UnicodeErrorCode::TooLong, "The text is too long for Unicode processing"});
    }
    auto utf16 = to_utf16(utf8);
    if (!utf16) return fail(std::move(utf16).error());
    auto lowered = to_lower(*utf16);
    if (!lowered) return fail(std::move(lowered).error());
    auto normalized = to_nfc(std::move(lowered).value());
    if (!normalized) return fail(std::move(normalized).error());
    return to_scalar_values(*normalized);
}

}  // namespace ombly::platform::text

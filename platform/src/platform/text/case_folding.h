// Case folding with normalisation, for comparisons that must ignore both letter case and the
// way a character is composed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::platform::text {

enum class UnicodeErrorCode : std::uint8_t {
    InvalidUtf8,  // the input is not well-formed UTF-8
    TooLong,      // the input exceeds what the Unicode library can take in one piece
    Internal,     // the Unicode library refused the work (missing data, out of memory)
};

struct UnicodeError {
    UnicodeErrorCode code = UnicodeErrorCode::Internal;
    std::string message;
};

// The full Unicode lower-case mapping of the whole string (one character may become
// several; a word-final capital sigma becomes the final form; root locale, so no
// language-specific rules), then Normalization Form C. Input is UTF-8; output is the
// sequence of Unicode scalar values.
Result<std::u32string, UnicodeError> fold_case_nfc(std::string_view utf8);

}  // namespace ombly::platform::text

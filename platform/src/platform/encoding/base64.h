// Standard Base64 (RFC 4648, the alphabet with "+" and "/"), the one codec of the system. The
// decoder is strict: padding must be present and canonical, the unused bits of the last
// character must be zero, and nothing else (no white space, no line breaks) is accepted. The
// remote workspace protocol carries bytes in this form, and update keys and signatures come in
// it.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::platform::encoding {

struct Base64Error {
    // "Invalid Base64 length", "Invalid Base64 padding", "Invalid Base64 character" or
    // "Invalid Base64 trailing bits".
    std::string description;
};

Result<std::string, Base64Error> decode_base64(std::string_view text);
std::string encode_base64(std::string_view bytes);

}  // namespace ombly::platform::encoding

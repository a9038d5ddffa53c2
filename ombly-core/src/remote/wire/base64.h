// Strict standard Base64 (RFC 4648 alphabet with "+" and "/"): padding must be present and
// canonical, and the unused bits of the last character must be zero. Bytes of the remote
// workspace protocol travel in this form.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::remote {

struct Base64Error {
    std::string description;
};

Result<std::string, Base64Error> decode_base64(std::string_view text);
std::string encode_base64(std::string_view bytes);

}  // namespace ombly::remote

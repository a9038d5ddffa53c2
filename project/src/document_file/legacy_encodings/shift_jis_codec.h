// Shift_JIS over the jis0208 index, with its half-width katakana and the user-defined area
// that decodes to private-use code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_shift_jis(std::string_view bytes, bool strict);
std::optional<std::string> encode_shift_jis(std::string_view text);

}  // namespace ombly::project::legacy

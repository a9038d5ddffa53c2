// UTF-8 validation and UTF-16 conversion with the WHATWG decoders' error handling:
// strict calls give nothing on the first error, lossy ones put U+FFFD per maximal subpart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::transcode {

bool is_utf8(std::string_view bytes);
std::optional<std::string> utf8_to_utf8(std::string_view bytes, bool strict);
std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian, bool strict);
// Fails only when `text` is not valid UTF-8.
std::optional<std::string> utf8_to_utf16(std::string_view text, bool big_endian);

}  // namespace ombly::project::transcode

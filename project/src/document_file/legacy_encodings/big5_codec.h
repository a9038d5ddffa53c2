// Big5 as the Encoding Standard defines it: the Big5 index with its HKSCS extensions, which
// decode but are never produced by the encoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_big5(std::string_view bytes, bool strict);
std::optional<std::string> encode_big5(std::string_view text);

}  // namespace ombly::project::legacy

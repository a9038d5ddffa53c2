// EUC-JP: jis0208 in two bytes, half-width katakana behind 0x8E, and jis0212 behind 0x8F,
// which decodes but is never produced by the encoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_euc_jp(std::string_view bytes, bool strict);
std::optional<std::string> encode_euc_jp(std::string_view text);

}  // namespace ombly::project::legacy

// EUC-KR as the Encoding Standard defines it: the whole of Unified Hangul Code (Windows
// code page 949) through the EUC-KR index.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_euc_kr(std::string_view bytes, bool strict);
std::optional<std::string> encode_euc_kr(std::string_view text);

}  // namespace ombly::project::legacy

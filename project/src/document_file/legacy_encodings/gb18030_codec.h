// gb18030 and GBK. Both decode with the gb18030 decoder (GBK included: its four-byte
// sequences decode too); the GBK encoder has only the two-byte table and 0x80 for the euro.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_gb18030(std::string_view bytes, bool strict);
std::optional<std::string> encode_gb18030(std::string_view text, bool gbk);
// Whether the GBK encoder has bytes for every character of UTF-8 `text`.
bool gbk_encodes(std::string_view text);

}  // namespace ombly::project::legacy

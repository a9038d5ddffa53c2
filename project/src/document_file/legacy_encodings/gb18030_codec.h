// gb18030 and GBK. Both decode with the gb18030 decoder (GBK included: its four-byte
// sequences decode too); the GBK encoder has only the two-byte table and 0x80 for the euro.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

std::optional<std::string> decode_gb18030(std::string_view bytes, bool strict);
std::optional<std::string> encode_gb18030(std::string_view text, bool gbk);
// The strict gb18030 decoding of `bytes`, and whether the GBK encoder has bytes for every
// character of the result, found in the same pass.
struct Gb18030Trial {
    std::string text;
    bool gbk_encodes_all = true;
};
std::optional<Gb18030Trial> decode_gb18030_trial(std::string_view bytes);

}  // namespace ombly::project::legacy

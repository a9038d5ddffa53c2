// The ten legacy encodings of documents and one door to their decoders and encoders, which
// follow the WHATWG Encoding Standard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

enum class LegacyEncoding { Gbk, Gb18030, Big5, ShiftJis, EucJp, EucKr, Windows1250, Windows1251, Windows1252, Koi8R };

// UTF-8 text, or nothing when `strict` and the bytes hold a sequence the decoder rejects;
// a lossy decoding writes U+FFFD for each such sequence.
std::optional<std::string> decode_legacy(LegacyEncoding encoding, std::string_view bytes, bool strict);
// The bytes of UTF-8 `text`, or nothing when a character has no bytes in the encoding (the
// standard's numeric character references are never written).
std::optional<std::string> encode_legacy(LegacyEncoding encoding, std::string_view text);

}  // namespace ombly::project::legacy

// The single-byte encodings (windows-1250, windows-1251, windows-1252, KOI8-R): the bytes
// 0x80 to 0xFF through their index; ASCII as itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

class ReverseIndex;

std::optional<std::string> decode_single_byte(std::span<const char16_t> index, std::string_view bytes, bool strict);
// `reverse` is the reverse of the same index.
std::optional<std::string> encode_single_byte(const ReverseIndex& reverse, std::string_view text);

}  // namespace ombly::project::legacy

// Decoding bytes that should be UTF-8 but need not be (process output, file names, file
// contents): every ill-formed sequence becomes one U+FFFD per maximal subpart.
#pragma once

#include <string>
#include <string_view>

namespace ombly::text {

std::string decode_utf8_lossy(std::string_view bytes);
// Takes the bytes over unchanged when they are already well-formed.
std::string decode_utf8_lossy(std::string&& bytes);

// Scalar values of `bytes`, U+FFFD for each ill-formed sequence.
std::u32string to_utf32_lossy(std::string_view bytes);

}  // namespace ombly::text

// The Encoding Standard's index tables, generated at build time from its published data.
// Each table lists code points in pointer order; 0 stands for a pointer without a code point
// (no index maps a pointer to U+0000).
#pragma once

#include <cstdint>
#include <span>

namespace ombly::project::legacy {

std::span<const char16_t> index_gb18030();
// Pairs of (pointer, code point), ascending: the starts of the four-byte ranges of gb18030.
std::span<const std::uint32_t> index_gb18030_ranges();
std::span<const char32_t> index_big5();
std::span<const char16_t> index_jis0208();
std::span<const char16_t> index_jis0212();
std::span<const char16_t> index_euc_kr();
// The single-byte indexes hold the code points of the bytes 0x80 to 0xFF.
std::span<const char16_t> index_windows_1250();
std::span<const char16_t> index_windows_1251();
std::span<const char16_t> index_windows_1252();
std::span<const char16_t> index_koi8_r();

}  // namespace ombly::project::legacy

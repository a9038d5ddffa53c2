// Bytes from Git (output, paths) as UTF-8 text: invalid sequences become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace ombly::git {

std::string decode_lossy(std::string_view bytes);

}  // namespace ombly::git

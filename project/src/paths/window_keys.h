// Keys of the watchers that are held per window: the window's label, a NUL, then what is
// watched (a path or a repository root).
#pragma once

#include <string_view>

namespace ombly::project {

// The window label that leads a key: the text before its first NUL, or the whole key without one.
inline std::string_view window_label_of(std::string_view key) { return key.substr(0, key.find('\0')); }

}  // namespace ombly::project

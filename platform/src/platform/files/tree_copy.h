// Copying one file or one folder tree for a paste: links to folders are followed, but a
// link that leads back to a folder being copied is refused instead of walked forever.
#pragma once

#include <string>

#include "base/result.h"

namespace ombly::platform::files {

// Creates `destination` (one level; it must not exist) for a folder and copies the tree
// depth-first; a file's content and permission bits are copied, replacing an existing file.
Result<Ok, std::string> copy_path_recursive(const std::string& source, const std::string& destination);

// True when `inner` names `outer` itself or something below it, after resolving links.
bool is_same_or_inside(const std::string& inner, const std::string& outer);

}  // namespace ombly::platform::files

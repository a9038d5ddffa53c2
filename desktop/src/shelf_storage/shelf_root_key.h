// Which store a workspace root's shelves live in: the SHA-256 of the root's canonical path,
// as 64 lowercase hexadecimal digits. Links are resolved first, so every spelling of one
// folder finds the same store; the path's bytes are hashed as they are, so two folders whose
// names differ only in letter case (two folders on this platform) keep apart stores.
#pragma once

#include <string>

#include "base/result.h"

namespace ombly::desktop {

// Fails with the system's error text when the root cannot be resolved (a missing root too).
Result<std::string, std::string> shelf_root_key(const std::string& root);

}  // namespace ombly::desktop

// The key of one path or Git metadata watch: the calling window's label, NUL, the UI's
// runtime id, NUL, the UI's watch id. The watchers find a window's watches by the text before
// the first NUL, so the two ids must be non-empty and free of NUL.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace ombly::desktop {

struct CommandCall;

// Fails with "Invalid watch identity".
Result<std::string, std::string> watch_identity(const std::string& window_label, const std::string& runtime_id,
                                                const std::string& watch_id);

// The identity of the calling window's watch named by the call's `runtimeId` and `watchId`;
// nothing, once the call is rejected, when the ids are not usable.
std::optional<std::string> watch_identity_of(const CommandCall& call, const std::string& runtime_id,
                                             const std::string& watch_id);

}  // namespace ombly::desktop

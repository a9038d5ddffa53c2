// Locks whose marking (a holder failed while holding them) becomes the command's own error: the
// lock is released at once and the command answers without waiting or retrying.
#pragma once

#include <string>

#include "base/result.h"
#include "host/marked_mutex.h"

namespace ombly::desktop {

// The language tool install state, for uninstalling language tools: "Install state unavailable".
Result<MarkedMutex::Guard, std::string> lock_install_state(MarkedMutex::Locked locked);

// The request registry of AI commit messages: "AI_COMMIT_INTERNAL_ERROR".
Result<MarkedMutex::Guard, std::string> lock_ai_commit_requests(MarkedMutex::Locked locked);

}  // namespace ombly::desktop

// The application's core and what the windows hold in it: one per application, owned by the
// shell's context and shared with the background work (blocking jobs, watchers) that reaches
// the core, so that it outlives the last of them.
#pragma once

#include <memory>

#include "runtime/core.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {

struct CoreHost {
    Core core;
    // The windows' indexing reservations of workspace roots in the core.
    WindowIndexingRegistry indexing;
};

using CoreHostHandle = std::shared_ptr<CoreHost>;

}  // namespace ombly::desktop

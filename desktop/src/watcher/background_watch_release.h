// Releases a destroyed window's watches off the caller's thread: the release may wait on disk
// and the watcher's lock, and nothing the caller does depends on it. A failure is written to
// standard error as one line, "<failure_prefix>: <text>".
#pragma once

#include <functional>
#include <string>

#include "base/result.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

void release_watches_in_background(gui::Application& app, std::string failure_prefix,
                                   std::function<Status<std::string>()> release);

}  // namespace ombly::desktop

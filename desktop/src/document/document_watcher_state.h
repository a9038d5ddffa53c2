// The one document watcher of the application: made at start-up with the sink that publishes
// its reports to the owning window, kept as managed state, and released window by window.
#pragma once

#include <string>

#include "base/result.h"
#include "document_watcher/document_watch.h"
#include "platform/gui/application.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

// Creates the watcher and registers it; the failure text is the watching facility's, and
// start-up cannot go on without the watcher.
Status<std::string> start_document_watcher(ShellContext& shell);

// Releases the lease of a destroyed window at once, with the largest generation, so that a
// request of that window still on its way is ignored. A failure goes to standard error.
void release_document_watches(ShellContext& shell, const std::string& label);

// Sends "document-file-changed" with the change to the owner's window only. A change that
// cannot be sent is written to standard error and dropped.
void publish_document_change(gui::Application& app, const project::DocumentFileChange& change);

}  // namespace ombly::desktop

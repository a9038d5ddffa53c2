// The application's sink of the file watch service: asks for indexing refreshes where a
// change may alter what is indexed, then tells every window with "file-changed".
#pragma once

#include <string>
#include <vector>

#include "file_watch/file_change.h"
#include "platform/gui/application.h"
#include "shell/core_host.h"

namespace ombly::desktop {

class FileChangeEmitter final : public project::FileWatchSink {
public:
    // Refreshes go to `host`'s core.
    FileChangeEmitter(gui::Application& app, CoreHostHandle host) : app_(app), host_(std::move(host)) {}

    void emit_change(project::WatchedFileChange change) override;
    void emit_changes(std::vector<project::WatchedFileChange> changes) override;

private:
    gui::Application& app_;
    CoreHostHandle host_;
};

// {"path": ..., "event_type": ...}
std::string file_changed_payload(const project::WatchedFileChange& change);

// The paths of deletions, rescans and changes of files named ".git" or ".gitignore", in order.
std::vector<std::string> paths_to_refresh(const std::vector<project::WatchedFileChange>& changes);

}  // namespace ombly::desktop

// The application's sink of the file watch service: asks for indexing refreshes where a
// change may alter what is indexed, then tells every window with "file-changed".
#pragma once

#include <string>
#include <vector>

#include "file_watch/file_change.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

class FileChangeEmitter final : public project::FileWatchSink {
public:
    explicit FileChangeEmitter(gui::Application& app) : app_(app) {}

    void emit_change(project::WatchedFileChange change) override;
    void emit_changes(std::vector<project::WatchedFileChange> changes) override;

private:
    gui::Application& app_;
};

// {"path": ..., "event_type": ...}
std::string file_changed_payload(const project::WatchedFileChange& change);

// The paths of deletions, rescans and changes of files named ".git" or ".gitignore", in order.
std::vector<std::string> paths_to_refresh(const std::vector<project::WatchedFileChange>& changes);

}  // namespace ombly::desktop

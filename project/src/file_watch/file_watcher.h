// The file watch service: the windows' watches of project files and folders, by watch
// identity, over one debounced watcher that watches each distinct path once. Changes go to
// the sink from the watching thread; the "opened" announcement of a new watch goes from the
// caller's thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/result.h"
#include "file_watch/file_change.h"
#include "file_watch/watched_path_sets.h"
#include "paths/window_keys.h"
#include "platform/watch/debounced_watcher.h"

namespace ombly::project {

class FileWatcher {
public:
    // `facility_options` are those of the debounced watcher created on first use; tests lower
    // the times or use its seams.
    explicit FileWatcher(std::shared_ptr<FileWatchSink> sink, platform::watch::DebounceOptions facility_options = {
                                                                  .debounce_time = std::chrono::milliseconds(300),
                                                                  .tick = std::chrono::milliseconds(75),
                                                                  .directory = {}});
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Registers `identity` for `path` (resolved to its canonical form). When this starts the
    // watch of the path and `emit_opened` is set, the path is announced as opened.
    Result<Ok, std::string> register_watch(const std::string& identity, const std::string& path, bool emit_opened);
    // Succeeds when the identity has no registration.
    Result<Ok, std::string> unregister(const std::string& identity);
    // Refuses the label from now on and removes its registrations; the last error met, if any.
    Result<Ok, std::string> close_window(const std::string& label);

private:
    Result<Ok, std::string> watch_path(const std::string& path, bool emit_opened);
    Result<Ok, std::string> unwatch_path(const std::string& path);
    Result<Ok, std::string> remove_registration(const std::string& identity);

    std::shared_ptr<FileWatchSink> sink_;
    platform::watch::DebounceOptions facility_options_;

    std::mutex facility_mutex_;
    std::optional<platform::watch::DebouncedWatcher> facility_;

    std::shared_ptr<WatchedPathSets> watched_;

    std::mutex registry_mutex_;  // guards the two below; taken first of all locks
    std::unordered_map<std::string, std::string> registrations_;  // identity -> canonical path
    std::unordered_set<std::string> closed_windows_;
};

}  // namespace ombly::project

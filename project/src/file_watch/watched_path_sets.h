// The paths the file watcher watches, shared with its change handler on the watching thread.
// Lock order: `roots_mutex` before `directories_mutex` (with the watcher's own locks between).
#pragma once

#include <mutex>
#include <string>
#include <unordered_set>

namespace ombly::project {

struct WatchedPathSets {
    std::mutex roots_mutex;
    std::unordered_set<std::string> roots;  // every watched path, files and folders, normalized

    std::mutex directories_mutex;
    std::unordered_set<std::string> directories;  // the roots that were real folders when watched
};

}  // namespace ombly::project

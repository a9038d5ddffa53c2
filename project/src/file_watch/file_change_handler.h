// Turns what the debounced watcher delivers into the changes the file watch service reports:
// kinds by event, only paths the project shows, and a rescan where changes may be lost.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/result.h"
#include "file_watch/file_change.h"
#include "file_watch/watched_path_sets.h"
#include "platform/watch/watch_error.h"
#include "platform/watch/watch_event.h"

namespace ombly::project {

// A batch with more reportable changes than this is replaced by a rescan.
inline constexpr std::size_t kMaxReportedChanges = 512;

using WatchDelivery = Result<std::vector<platform::watch::WatchEvent>, std::vector<platform::watch::WatchError>>;

// Runs on the watching thread; takes the sets' locks and releases them before the sink runs.
void handle_watch_delivery(WatchDelivery delivery, WatchedPathSets& sets, FileWatchSink& sink);

// One rescan change per watched folder, in path order.
void emit_rescan(WatchedPathSets& sets, FileWatchSink& sink);

// The (path, kind) pairs an event stands for.
std::vector<WatchedFileChange> changes_of_event(const platform::watch::WatchEvent& event);

// Whether a change of `path` is reported, given the watched roots and folders.
bool is_reported_path(const std::string& path, const std::unordered_set<std::string>& roots,
                      const std::unordered_set<std::string>& directories);

}  // namespace ombly::project

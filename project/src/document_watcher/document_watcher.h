// Tells each window when a file it holds open as a document changes on disk. A window hands
// over, with a generation number, the complete list of its documents; the watcher keeps it as
// that window's lease, watches the folder of every leased document (one plain, non-recursive
// watch per folder, shared by all windows) and reports every document that an event names to
// the window that leased it. Nothing is debounced or suppressed: the application's own saves
// are reported like any other write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "document_watcher/document_leases.h"
#include "document_watcher/document_watch.h"
#include "platform/watch/directory_watcher.h"

namespace ombly::project {

class DocumentWatcher {
public:
    // Starts the directory watcher, whose event thread hands reports to `sink`. The options
    // are the directory watcher's test seams.
    static Result<DocumentWatcher, platform::watch::WatchError> create(
        DocumentChangeSink sink, platform::watch::DirectoryWatcherOptions options = {});

    DocumentWatcher(DocumentWatcher&&) noexcept;
    DocumentWatcher& operator=(DocumentWatcher&&) noexcept;
    // Stops and joins the directory watcher's event thread.
    ~DocumentWatcher();

    // Makes `documents` the lease of `owner` unless the owner already holds a lease of a
    // higher generation (then nothing changes and the call succeeds), and rebuilds the folder
    // watches for all leases. Fails, changing nothing, when a path is not absolute; fails with
    // the texts of the folders that could not be watched, joined by "; ", while the new lease
    // stays in force; fails with "Document watcher unavailable" or "Document leases unavailable"
    // once an operation ended by an exception while holding the watches or the leases. May
    // block while watches are removed and added.
    Status<std::string> set_watches(const std::string& owner, std::uint64_t generation,
                                    std::vector<DocumentWatch> documents);

    // The directory watcher's handler: reports the leased documents an event names, or every
    // leased document after an error, since changes may have been missed.
    static void on_watch_event(LeaseTable& table, const DocumentChangeSink& sink,
                               Result<platform::watch::WatchEvent, platform::watch::WatchError> notice);

private:
    struct WatchState;
    DocumentWatcher(std::shared_ptr<LeaseTable> table, std::unique_ptr<WatchState> state);
    Status<std::string> replace_lease(const std::string& owner, std::uint64_t generation,
                                      std::vector<DocumentWatch> documents);

    // Shared with the event handler, which keeps it while the event thread runs.
    std::shared_ptr<LeaseTable> table_;
    std::unique_ptr<WatchState> state_;
};

}  // namespace ombly::project

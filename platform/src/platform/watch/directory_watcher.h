// The plain directory watcher: every change the system reports, at once, on the watcher's
// own event thread. No debouncing and no coalescing; see debounced_watcher.h for that.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "platform/watch/watch_error.h"
#include "platform/watch/watch_event.h"

namespace ombly::platform::watch {

// Receives every event, or an error of the running watcher (a folder below a recursive watch
// could not be watched, or events were lost). Runs on the event thread; it may call watch and
// unwatch of its own watcher, but must not wait for a thread that is itself waiting on them.
using WatchHandler = std::function<void(Result<WatchEvent, WatchError>)>;

struct DirectoryWatcherOptions {
    // Seams for tests. When `refuse_watch` returns an errno value other than 0 for a path,
    // the system watch of that path fails with it, as if the system had refused.
    std::function<int(const std::string& path)> refuse_watch;
    // Called on the event thread before each wait for changes; blocking in it holds back the
    // reading of the system queue, so that the queue can fill up for real.
    std::function<void()> before_read;
};

class DirectoryWatcher {
public:
    // Starts the event thread; fails when the system watcher or the thread cannot be created.
    static Result<DirectoryWatcher, WatchError> create(WatchHandler handler,
                                                       DirectoryWatcherOptions options = {});

    DirectoryWatcher(DirectoryWatcher&&) noexcept;
    DirectoryWatcher& operator=(DirectoryWatcher&&) noexcept;
    // Stops and joins the event thread (when destroyed on that thread, it ends by itself).
    ~DirectoryWatcher();

    // Watches an existing file or folder. Paths of events are built on `path` as given (a
    // relative path is taken from the working folder; trailing separators do not count).
    // Watching a watched path again with the other mode replaces its watch.
    Status<WatchError> watch(const std::string& path, RecursiveMode mode);
    // Fails with NotWatched when `path` was not given to watch.
    Status<WatchError> unwatch(const std::string& path);

    class Core;

private:
    explicit DirectoryWatcher(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};

}  // namespace ombly::platform::watch

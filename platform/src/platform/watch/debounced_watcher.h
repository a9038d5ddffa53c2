// The debounced watcher: changes are collected per path and handed over in batches once the
// path has been quiet for the debounce time, on the debouncer's own thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/watch/directory_watcher.h"
#include "platform/watch/watch_error.h"
#include "platform/watch/watch_event.h"

namespace ombly::platform::watch {

// Receives a batch of events (never empty; every path that fell due at one wake-up of the
// debouncer, in the order their changes began) or the errors met since the last wake-up
// (never empty). A path is handed over once it has been quiet for the debounce time, at the
// latest a third of a tick later; an event with the rescan flag does not wait for quiet.
using DebouncedHandler = std::function<void(Result<std::vector<WatchEvent>, std::vector<WatchError>>)>;

struct DebounceOptions {
    std::chrono::milliseconds debounce_time{300};
    // How often the debouncer looks for due paths; a quarter of the debounce time when absent.
    std::optional<std::chrono::milliseconds> tick;
    DirectoryWatcherOptions directory;  // test seams of the underlying watcher
};

class DebouncedWatcher {
public:
    static Result<DebouncedWatcher, WatchError> create(DebouncedHandler handler, DebounceOptions options = {});

    DebouncedWatcher(DebouncedWatcher&&) noexcept;
    DebouncedWatcher& operator=(DebouncedWatcher&&) noexcept;
    // Stops watching at once; the debouncing thread ends by its next tick and is not waited
    // for. Pending changes are dropped; a batch being handed over when this runs completes.
    ~DebouncedWatcher();

    Status<WatchError> watch(const std::string& path, RecursiveMode mode);
    Status<WatchError> unwatch(const std::string& path);

    class Impl;

private:
    explicit DebouncedWatcher(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ombly::platform::watch

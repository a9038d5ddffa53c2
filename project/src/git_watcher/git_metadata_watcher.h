// The one watcher of Git metadata in the application: windows register watches of the
// repositories they show, and one debounced watching facility follows the folders that all
// completed registrations together need. Changes reach the publisher in batches.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "git/wire/watch_context.h"
#include "git_watcher/git_metadata_change.h"
#include "git_watcher/git_metadata_watch_error.h"
#include "git_watcher/git_watch_registrations.h"
#include "git_watcher/git_watch_targets.h"
#include "platform/watch/debounced_watcher.h"

namespace ombly::project {

class GitMetadataWatcher {
public:
    explicit GitMetadataWatcher(GitMetadataPublisher publisher);
    GitMetadataWatcher(const GitMetadataWatcher&) = delete;
    GitMetadataWatcher& operator=(const GitMetadataWatcher&) = delete;

    // Reserves the key for `watch_id`. The context of an earlier registration under the key
    // stays watched until a new one is completed. Refused with "Watch window closed" once the
    // key's window was released.
    GitMetadataWatchStatus begin_watch(const std::string& key, const std::string& watch_id);
    // Attaches the context and watches it, when the key is still registered with `watch_id`;
    // otherwise the context is dropped and nothing happens.
    GitMetadataWatchStatus complete_watch(const std::string& key, const std::string& watch_id, git::wire::GitWatchContext context);
    // Removes the registration when no watch id is given or it matches; brings the watched
    // folders in line in every case, which also retries what failed before.
    GitMetadataWatchStatus release_watch(const std::string& key, const std::optional<std::string>& watch_id);
    // Removes every registration of the window and refuses the window from now on.
    GitMetadataWatchStatus release_window(const std::string& label);

    // What the facility has been asked to watch (folder → with subfolders), and whether one runs.
    GitWatchTargets watched_paths() const;
    bool watching() const;

private:
    GitMetadataWatchStatus reconcile();
    GitMetadataWatchStatus ensure_facility();
    GitMetadataWatchStatus watch_desired(const GitWatchTargets& desired);
    void unwatch_stale(const GitWatchTargets& desired);
    void forget_watch(const std::string& path);

    const GitMetadataPublisher publisher_;
    const std::shared_ptr<GitWatchRegistrations> registrations_;

    mutable std::mutex state_lock_;  // serialises the operations and every facility call
    std::optional<platform::watch::DebouncedWatcher> facility_;
    GitWatchTargets watched_;
    std::set<std::string> closed_windows_;
};

}  // namespace ombly::project

#include "git_watcher/git_metadata_watcher.h"

#include <vector>

#include "git_watcher/git_metadata_events.h"
#include "platform/log/log_sink.h"

namespace ombly::project {
namespace {

using platform::watch::RecursiveMode;

RecursiveMode mode_of(bool recursive) { return recursive ? RecursiveMode::Recursive : RecursiveMode::NonRecursive; }

}  // namespace

GitMetadataWatcher::GitMetadataWatcher(GitMetadataPublisher publisher)
    : publisher_(std::move(publisher)), registrations_(std::make_shared<GitWatchRegistrations>()) {}

GitMetadataWatchStatus GitMetadataWatcher::begin_watch(const std::string& key, const std::string& watch_id) {
    std::lock_guard state(state_lock_);
    if (closed_windows_.count(std::string(window_label_of(key))))
        return fail(GitMetadataWatchError{"Watch window closed", {}});
    std::lock_guard lock(registrations_->lock);
    GitWatchRegistration& registration = registrations_->by_key[key];
    registration.watch_id = watch_id;
    return Ok{};
}

GitMetadataWatchStatus GitMetadataWatcher::complete_watch(const std::string& key, const std::string& watch_id,
                                                          git::wire::GitWatchContext context) {
    std::lock_guard state(state_lock_);
    {
        std::lock_guard lock(registrations_->lock);
        const auto found = registrations_->by_key.find(key);
        if (found == registrations_->by_key.end() || found->second.watch_id != watch_id) return Ok{};
        found->second.context = std::move(context);
    }
    return reconcile();
}

GitMetadataWatchStatus GitMetadataWatcher::release_watch(const std::string& key,
                                                         const std::optional<std::string>& watch_id) {
    std::lock_guard state(state_lock_);
    {
        std::lock_guard lock(registrations_->lock);
        const auto found = registrations_->by_key.find(key);
        if (found != registrations_->by_key.end() && (!watch_id || found->second.watch_id == *watch_id))
            registrations_->by_key.erase(found);
    }
    return reconcile();
}

GitMetadataWatchStatus GitMetadataWatcher::release_window(const std::string& label) {
    std::lock_guard state(state_lock_);
    closed_windows_.insert(label);
    {
        std::lock_guard lock(registrations_->lock);
        std::erase_if(registrations_->by_key, [&](const auto& entry) { return window_label_of(entry.first) == label; });
    }
    return reconcile();
}

GitWatchTargets GitMetadataWatcher::watched_paths() const {
    std::lock_guard state(state_lock_);
    return watched_;
}

bool GitMetadataWatcher::watching() const {
    std::lock_guard state(state_lock_);
    return facility_.has_value();
}

GitMetadataWatchStatus GitMetadataWatcher::reconcile() {
    GitWatchTargets desired;
    {
        std::lock_guard lock(registrations_->lock);
        desired = desired_git_watch_targets(registrations_->by_key);
    }
    if (desired.empty()) {
        facility_.reset();  // its thread stops by itself; a batch in flight may still be published
        watched_.clear();
        return Ok{};
    }
    if (auto ready = ensure_facility(); !ready) return ready;
    if (auto watched = watch_desired(desired); !watched) return watched;
    unwatch_stale(desired);
    return Ok{};
}

GitMetadataWatchStatus GitMetadataWatcher::ensure_facility() {
    if (facility_) return Ok{};
    platform::watch::DebounceOptions options;
    options.debounce_time = std::chrono::milliseconds(300);
    auto created = platform::watch::DebouncedWatcher::create(
        [registrations = registrations_, publisher = publisher_](GitMetadataReport report) {
            handle_git_metadata_events(registrations, publisher, std::move(report));
        },
        std::move(options));
    if (!created) return fail(GitMetadataWatchError{"Git metadata watcher is unavailable", std::move(created).error()});
    facility_.emplace(std::move(created).value());
    return Ok{};
}

// Stops at the first failure, so that the watched map names exactly the watches made.
GitMetadataWatchStatus GitMetadataWatcher::watch_desired(const GitWatchTargets& desired) {
    for (const auto& [path, recursive] : desired) {
        const auto known = watched_.find(path);
        if (known != watched_.end() && known->second == recursive) {
            // Watching a watched folder again changes nothing, except for a folder deleted and
            // made again in place (a repository cloned anew), whose system watch went away with
            // the old folder: it is watched from now on. A folder that is simply gone stays as it is.
            auto again = facility_->watch(path, mode_of(recursive));
            if (!again && again.error().kind != platform::watch::WatchErrorKind::PathNotFound)
                return fail(GitMetadataWatchError::from_facility(std::move(again).error()));
            continue;
        }
        if (known != watched_.end()) {
            if (auto removed = facility_->unwatch(known->first); !removed)
                return fail(GitMetadataWatchError::from_facility(std::move(removed).error()));
            watched_.erase(known);
        }
        if (auto added = facility_->watch(path, mode_of(recursive)); !added)
            return fail(GitMetadataWatchError::from_facility(std::move(added).error()));
        watched_.emplace(path, recursive);
    }
    return Ok{};
}

void GitMetadataWatcher::forget_watch(const std::string& path) { watched_.erase(path); }

void GitMetadataWatcher::unwatch_stale(const GitWatchTargets& desired) {
    std::vector<std::string> stale;
    for (const auto& [path, recursive] : watched_)
        if (!desired.count(path)) stale.push_back(path);
    for (const std::string& path : stale) {
        if (auto removed = facility_->unwatch(path); !removed) {
            platform::log::warn(kGitWatcherLog,
                                "Could not release Git metadata watch " + path + ": " + removed.error().text());
            continue;
        }
        forget_watch(path);
    }
}

}  // namespace ombly::project

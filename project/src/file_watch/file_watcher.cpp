#include "file_watch/file_watcher.h"

#include <climits>
#include <cstdlib>

#include "file_watch/file_change_handler.h"
#include "file_watch/watched_path_order.h"
#include "platform/files/file_status.h"
#include "platform/files/local_files.h"
#include "platform/files/path_calls.h"
#include "platform/log/log_sink.h"

namespace ombly::project {
namespace {

using platform::watch::RecursiveMode;

constexpr std::string_view kLogTarget = "ombly_project";

Result<std::string, std::string> canonical_path(const std::string& path) {
    auto resolved = platform::files::real_path(path);
    if (!resolved) return fail(resolved.error().text());
    return std::move(resolved).value();
}

// A folder itself, not a link to one.
bool is_real_folder(const std::string& path) {
    const auto info = platform::files::link_status(path);
    return info && info->is_directory();
}

}  // namespace

FileWatcher::FileWatcher(std::shared_ptr<FileWatchSink> sink, platform::watch::DebounceOptions facility_options)
    : sink_(std::move(sink)), facility_options_(std::move(facility_options)),
      watched_(std::make_shared<WatchedPathSets>()) {}

Result<Ok, std::string> FileWatcher::register_watch(const std::string& identity, const std::string& path,
                                                    bool emit_opened) {
    std::lock_guard registry(registry_mutex_);
    if (closed_windows_.contains(std::string(window_label_of(identity)))) return fail(std::string("Watch window closed"));
    auto canonical = canonical_path(path);
    if (!canonical) return fail(std::move(canonical).error());
    if (const auto known = registrations_.find(identity); known != registrations_.end()) {
        if (normalized_path(known->second) == normalized_path(*canonical)) return Ok{};
        return fail(std::string("Watch registration cannot change its path"));
    }
    auto watched = watch_path(*canonical, emit_opened);
    if (!watched) return watched;
    registrations_.emplace(identity, std::move(canonical).value());
    return Ok{};
}

Result<Ok, std::string> FileWatcher::watch_path(const std::string& path, bool emit_opened) {
    if (!platform::files::status_of(path)) return fail("Path does not exist: " + path);
    const std::string key = normalized_path(path);
    std::lock_guard roots(watched_->roots_mutex);
    if (watched_->roots.contains(key)) return Ok{};
    {
        std::lock_guard slot(facility_mutex_);
        if (!facility_) {
            auto created = platform::watch::DebouncedWatcher::create(
                [watched = watched_, sink = sink_](WatchDelivery delivery) {
                    handle_watch_delivery(std::move(delivery), *watched, *sink);
                },
                facility_options_);
            if (!created) return fail(created.error().text());
            facility_.emplace(std::move(created).value());
        }
    }
    {
        std::lock_guard slot(facility_mutex_);
        if (!facility_) return fail(std::string("Debouncer should be initialized"));
        const auto mode = is_real_folder(path) ? RecursiveMode::Recursive : RecursiveMode::NonRecursive;
        if (auto added = facility_->watch(path, mode); !added) return fail(added.error().text());
        if (is_real_folder(path)) {
            std::lock_guard directories(watched_->directories_mutex);
            watched_->directories.insert(key);
        }
        watched_->roots.insert(key);
    }
    if (emit_opened) {
        platform::log::debug(kLogTarget, "[FileWatcher] Emitting opened event for: " + path);
        sink_->emit_change({path_text(path), FileChangeKind::Opened});
    }
    return Ok{};
}

Result<Ok, std::string> FileWatcher::unregister(const std::string& identity) {
    std::lock_guard registry(registry_mutex_);
    return remove_registration(identity);
}

Result<Ok, std::string> FileWatcher::remove_registration(const std::string& identity) {
    const auto entry = registrations_.find(identity);
    if (entry == registrations_.end()) return Ok{};
    const std::string key = normalized_path(entry->second);
    const bool shared = std::any_of(registrations_.begin(), registrations_.end(), [&](const auto& other) {
        return other.first != identity && normalized_path(other.second) == key;
    });
    if (!shared) {
        if (auto removed = unwatch_path(entry->second); !removed) return removed;
    }
    registrations_.erase(entry);
    return Ok{};
}

Result<Ok, std::string> FileWatcher::unwatch_path(const std::string& path) {
    // Dropped after every lock is released, so that a change handler waiting for the roots'
    // lock can finish.
    std::optional<platform::watch::DebouncedWatcher> dropped;
    const std::string key = normalized_path(path);
    std::lock_guard roots(watched_->roots_mutex);
    if (!watched_->roots.contains(key)) return fail(std::string("Path was not being watched"));
    std::lock_guard slot(facility_mutex_);
    if (facility_) {
        if (auto removed = facility_->unwatch(path); !removed) return fail(removed.error().text());
    }
    watched_->roots.erase(key);
    {
        std::lock_guard directories(watched_->directories_mutex);
        watched_->directories.erase(key);
    }
    if (watched_->roots.empty() && facility_) {
        dropped = std::move(facility_);
        facility_.reset();
    }
    return Ok{};
}

Result<Ok, std::string> FileWatcher::close_window(const std::string& label) {
    std::lock_guard registry(registry_mutex_);
    closed_windows_.insert(label);
    std::vector<std::string> identities;
    for (const auto& [identity, path] : registrations_) {
        if (window_label_of(identity) == label) identities.push_back(identity);
    }
    Result<Ok, std::string> outcome = Ok{};
    for (const auto& identity : identities) {
        if (auto removed = remove_registration(identity); !removed) outcome = std::move(removed);
    }
    return outcome;
}

}  // namespace ombly::project

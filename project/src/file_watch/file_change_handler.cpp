#include "file_watch/file_change_handler.h"

#include <algorithm>

#include "file_watch/watched_path_order.h"
#include "platform/files/path_calls.h"
#include "platform/log/log_sink.h"
#include "workspace/hidden_entries.h"

namespace ombly::project {
namespace {

using platform::watch::ModifyKind;
using platform::watch::WatchEvent;
using platform::watch::WatchEventKind;

constexpr std::string_view kLogTarget = "ombly_project";

bool exists_now(const std::string& path) {
    return platform::files::status_of(path).ok();
}

std::string file_name_of(const std::string& path) {
    const auto components = path_components(path);
    return components.empty() ? std::string() : std::string(components.back());
}

std::string relative_to(const std::string& path, const std::string& folder) {
    const auto whole = path_components(path);
    const auto head = path_components(folder);
    std::string relative;
    for (std::size_t i = head.size(); i < whole.size(); ++i) {
        if (!relative.empty()) relative += '/';
        relative += whole[i];
    }
    return relative;
}

}  // namespace

std::vector<WatchedFileChange> changes_of_event(const WatchEvent& event) {
    std::vector<WatchedFileChange> changes;
    const auto each = [&](auto kind_of) {
        for (std::size_t i = 0; i < event.paths.size(); ++i) changes.push_back({event.paths[i], kind_of(i)});
    };
    const auto fixed = [](FileChangeKind kind) { return [kind](std::size_t) { return kind; }; };
    const auto by_existence = [&](std::size_t i) {
        return exists_now(event.paths[i]) ? FileChangeKind::Opened : FileChangeKind::Deleted;
    };
    switch (event.kind) {
        case WatchEventKind::Access: break;
        case WatchEventKind::Create: each(fixed(FileChangeKind::Opened)); break;
        case WatchEventKind::Remove: each(fixed(FileChangeKind::Deleted)); break;
        case WatchEventKind::Any:
        case WatchEventKind::Other: each(by_existence); break;
        case WatchEventKind::Modify:
            switch (event.modify) {
                case ModifyKind::RenameTo: each(fixed(FileChangeKind::Opened)); break;
                case ModifyKind::RenameFrom: each(fixed(FileChangeKind::Deleted)); break;
                case ModifyKind::RenameBoth:
                    each([](std::size_t i) { return i == 0 ? FileChangeKind::Deleted : FileChangeKind::Opened; });
                    break;
                case ModifyKind::RenameAny: each(by_existence); break;
                default: each(fixed(FileChangeKind::Reloaded)); break;
            }
            break;
    }
    return changes;
}

bool is_reported_path(const std::string& path, const std::unordered_set<std::string>& roots,
                      const std::unordered_set<std::string>& directories) {
    const std::string normalized = normalized_path(path);
    // A watched path is always reported, also a ".gitignore" watched by itself: the rule for
    // ".gitignore" below only widens what is reported inside watched folders.
    if (roots.contains(normalized)) return true;
    if (file_name_of(normalized) == ".gitignore") {
        return std::any_of(directories.begin(), directories.end(),
                           [&](const std::string& folder) { return path_lies_inside(normalized, folder); });
    }
    const std::string* closest = nullptr;
    std::size_t depth = 0;
    for (const auto& folder : directories) {
        if (!path_lies_inside(normalized, folder)) continue;
        const std::size_t components = path_components(folder).size();
        if (closest == nullptr || components > depth) {
            closest = &folder;
            depth = components;
        }
    }
    return closest != nullptr && files::relative_path_is_walkable(relative_to(normalized, *closest), {});
}

void emit_rescan(WatchedPathSets& sets, FileWatchSink& sink) {
    std::vector<std::string> folders;
    {
        std::lock_guard lock(sets.directories_mutex);
        folders.assign(sets.directories.begin(), sets.directories.end());
    }
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return path_less(a, b); });
    for (auto& folder : folders) sink.emit_change({path_text(folder), FileChangeKind::Rescan});
}

void handle_watch_delivery(WatchDelivery delivery, WatchedPathSets& sets, FileWatchSink& sink) {
    if (!delivery) {
        for (const auto& error : delivery.error()) {
            platform::log::warn(kLogTarget, "[FileWatcher] Native watcher error: " + error.text());
        }
        return emit_rescan(sets, sink);
    }
    const auto& events = delivery.value();
    if (std::any_of(events.begin(), events.end(), [](const WatchEvent& e) { return e.needs_rescan; })) {
        return emit_rescan(sets, sink);
    }
    std::vector<WatchedFileChange> reported;
    {
        std::lock_guard roots_lock(sets.roots_mutex);
        std::lock_guard directories_lock(sets.directories_mutex);
        for (const auto& event : events) {
            for (auto& change : changes_of_event(event)) {
                if (is_reported_path(change.path, sets.roots, sets.directories)) reported.push_back(std::move(change));
            }
        }
    }
    if (reported.size() > kMaxReportedChanges) return emit_rescan(sets, sink);
    for (auto& change : reported) change.path = path_text(change.path);
    sink.emit_changes(std::move(reported));
}

}  // namespace ombly::project

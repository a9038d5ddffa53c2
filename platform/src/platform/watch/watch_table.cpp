#include "platform/watch/watch_table.h"

namespace ombly::platform::watch {

bool path_is_within(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string join_path(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void WatchTable::add(int descriptor, const std::string& path, const std::string& owner) {
    auto [it, inserted] = entries_.try_emplace(descriptor);
    if (inserted) it->second.path = path;
    it->second.owners.insert(owner);
}

const WatchTable::Entry* WatchTable::find(int descriptor) const {
    const auto it = entries_.find(descriptor);
    return it == entries_.end() ? nullptr : &it->second;
}

void WatchTable::forget(int descriptor) { entries_.erase(descriptor); }

std::vector<int> WatchTable::release_owner(const std::string& owner) {
    return drop_owners_where(
        [](const std::string& candidate, const Entry&, const std::string& arg) { return candidate == arg; }, owner);
}

std::vector<int> WatchTable::release_below(const std::string& folder) {
    return drop_owners_where(
        [](const std::string& candidate, const Entry& entry, const std::string& arg) {
            return path_is_within(entry.path, arg) && candidate != entry.path;
        },
        folder);
}

std::vector<int> WatchTable::drop_owners_where(
    bool (*drop)(const std::string& owner, const Entry&, const std::string& arg), const std::string& arg) {
    std::vector<int> unowned;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& owners = it->second.owners;
        for (auto owner = owners.begin(); owner != owners.end();) {
            owner = drop(*owner, it->second, arg) ? owners.erase(owner) : std::next(owner);
        }
        if (owners.empty()) {
            unowned.push_back(it->first);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return unowned;
}

}  // namespace ombly::platform::watch

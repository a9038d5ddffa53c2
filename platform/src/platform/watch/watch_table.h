// Which system watches serve which watched roots. A folder is watched once by the system even
// when several roots need it (a recursive root and a root inside it); each root that needs it
// is one owner, and the system watch goes when its last owner does.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ombly::platform::watch {

class WatchTable {
public:
    struct Entry {
        std::string path;
        std::set<std::string> owners;  // watched roots that need this watch
    };

    // Records that root `owner` needs the system watch `descriptor` of `path`.
    void add(int descriptor, const std::string& path, const std::string& owner);
    const Entry* find(int descriptor) const;
    // The system dropped the watch (its folder is gone, or it was removed).
    void forget(int descriptor);

    // Drops `owner` everywhere; returns the descriptors left without owner (already forgotten).
    std::vector<int> release_owner(const std::string& owner);
    // Drops, at and below `folder`, every ownership that comes from a root above the entry
    // (the entries a recursive root added for its subfolders); returns the unowned descriptors.
    std::vector<int> release_below(const std::string& folder);

private:
    std::vector<int> drop_owners_where(bool (*drop)(const std::string& owner, const Entry&, const std::string& arg),
                                       const std::string& arg);
    std::unordered_map<int, Entry> entries_;
};

// True when `path` is `folder` or lies below it, comparing whole components.
bool path_is_within(const std::string& path, const std::string& folder);
// `folder` joined with one entry name.
std::string join_path(const std::string& folder, const std::string& name);

}  // namespace ombly::platform::watch

#include "logging/diagnostic_snapshot_store.h"

#include <atomic>

#include "platform/system/this_process.h"

namespace ombly::logging {

std::uint64_t next_process_sequence() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}

void DiagnosticSnapshotStore::prune(std::chrono::steady_clock::time_point now) {
    std::erase_if(snapshots_, [&](const DiagnosticSnapshot& snapshot) {
        return snapshot.created <= now && now - snapshot.created >= kSnapshotLifetime;
    });
}

std::string DiagnosticSnapshotStore::insert(std::vector<BundleFile> files, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    prune(now);
    if (snapshots_.size() >= kMostSnapshots) snapshots_.pop_front();
    std::string id = std::to_string(platform::system::current_process_id()) + "-" + std::to_string(next_process_sequence());
    snapshots_.push_back(DiagnosticSnapshot{id, now, std::move(files)});
    return id;
}

Result<DiagnosticSnapshot, std::string> DiagnosticSnapshotStore::take(std::string_view id,
                                                                      std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    prune(now);
    for (auto it = snapshots_.begin(); it != snapshots_.end(); ++it) {
        if (it->id != id) continue;
        DiagnosticSnapshot snapshot = std::move(*it);
        snapshots_.erase(it);
        return snapshot;
    }
    return fail(std::string("This diagnostic preview expired. Prepare a new preview."));
}

std::size_t DiagnosticSnapshotStore::size() const {
    std::lock_guard lock(mutex_);
    return snapshots_.size();
}

}  // namespace ombly::logging

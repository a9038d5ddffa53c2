// Prepared diagnostic bundles waiting in memory between their preview and their export or
// discard: at most four, each for five minutes, taken out exactly once.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::logging {

inline constexpr auto kSnapshotLifetime = std::chrono::seconds(300);
inline constexpr std::size_t kMostSnapshots = 4;

struct BundleFile {
    std::string relative_path;
    std::string bytes;
};

struct DiagnosticSnapshot {
    std::string id;
    std::chrono::steady_clock::time_point created;
    std::vector<BundleFile> files;
};

class DiagnosticSnapshotStore {
public:
    // Prunes expired snapshots, evicts the oldest of four, and stores the files; the new id.
    std::string insert(std::vector<BundleFile> files, std::chrono::steady_clock::time_point now);
    Result<DiagnosticSnapshot, std::string> take(std::string_view id, std::chrono::steady_clock::time_point now);
    std::size_t size() const;

private:
    void prune(std::chrono::steady_clock::time_point now);

    mutable std::mutex mutex_;
    std::deque<DiagnosticSnapshot> snapshots_;
};

// The process-wide counter that numbers snapshot ids and export staging files; starts at 1.
std::uint64_t next_process_sequence();

}  // namespace ombly::logging

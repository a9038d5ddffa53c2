// The refresh gate of one reserved workspace root: refreshes of the root run one at a time,
// coalesce, and their counters tell whether the root's index moved while a search ran.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "json/value.h"

namespace ombly::desktop {

struct IndexingRefreshGate {
    std::atomic<std::uint64_t> requested{0};
    std::atomic<std::uint64_t> completed{0};
    std::atomic<std::uint64_t> announced{0};

    std::mutex reply_lock;
    std::optional<std::string> cached_reply;

    std::mutex run_lock;
    std::condition_variable run_changed;
    bool running = false;

    void clear_cached_reply();
    bool up_to_date() const { return requested.load() == completed.load(); }
};

namespace indexing_refresh {

enum class Outcome { Success, Failed, NoReply };

struct RefreshResult {
    Outcome outcome = Outcome::NoReply;
    std::string reply;
};

// Counts one refresh, waits (30 s at most) for a running one, then answers the cached reply
// when nothing was asked since, or runs the request through the core.
RefreshResult run_refresh(IndexingRefreshGate& gate, const json::Value& request);

// Brings the root up to date with at most three refreshes under any window's reservation of
// it; true when the root is still not up to date afterwards.
bool request_refresh(IndexingRefreshGate& gate, const std::string& root_key);

}  // namespace indexing_refresh

}  // namespace ombly::desktop

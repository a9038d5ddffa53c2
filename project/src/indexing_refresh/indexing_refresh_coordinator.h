// Refreshes of one indexed workspace root: at most one runs at a time, a request that finds
// one running waits for it (30 s at most), and a refresh that began after a request was
// counted answers that request too, so a burst of requests costs one refresh more at most.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"

namespace ombly::project {

struct IndexingRefreshCoordinator {
    // Counters only grow; completed never passes requested.
    std::atomic<std::uint64_t> requested{0};
    std::atomic<std::uint64_t> completed{0};  // written only by the holder of `running`
    std::atomic<std::uint64_t> announced{0};

    std::mutex last_reply_lock;
    std::optional<std::string> last_reply;  // the last reply whose "ok" was true

    std::mutex running_lock;
    std::condition_variable running_changed;
    bool running = false;

    // How long a request waits for a running refresh of the root before it gives up.
    std::chrono::milliseconds wait_limit{30'000};

    // A new configuration of the root makes the remembered reply stale.
    void forget_last_reply();
    bool covered() const { return requested.load() == completed.load(); }
};

enum class RefreshFailureKind { TimedOut, Superseded, Failed };

struct RefreshFailure {
    RefreshFailureKind kind;
    std::string reply;  // the refused reply text, for Failed
};

// The core entry the coordinator sends through: request text in, reply text out.
using CoreEntry = std::function<std::string(const std::string& request_text)>;

// What the refreshes of a root are made under: an owner that configured indexing of it.
struct IndexingReservation {
    std::string owner_id;
    std::uint64_t revision = 0;
};
using ReservationLookup = std::function<std::optional<IndexingReservation>(const std::string& root)>;

// Runs a complete refresh request prepared by the caller under the coordinator's rules.
Result<std::string, RefreshFailure> submit_refresh(IndexingRefreshCoordinator& coordinator, const json::Value& request,
                                                   const CoreEntry& core);

enum class RefreshOutcome { Idle = 0, Refreshed = 1, TimedOut = 2 };

struct RefreshState {
    bool pending = false;  // requests counted for the root are still not covered
    RefreshOutcome outcome = RefreshOutcome::Idle;
};

// Performs the refreshes still owed to the root (three at most), each made under a
// reservation of the root.
RefreshState request_refresh(IndexingRefreshCoordinator& coordinator, const std::string& root,
                             const ReservationLookup& reservation, const CoreEntry& core);

// The refresh envelope built for a reservation of the root.
json::Value refresh_request_for(const std::string& root, const IndexingReservation& reservation);

// Raises `announced` to `completed` when a finished refresh left nothing pending; true only
// for the one caller that raised it, so each completed state is announced once.
bool claim_announcement(IndexingRefreshCoordinator& coordinator, const RefreshState& state);

}  // namespace ombly::project

// The store of history sessions kept between pages, one per core: at most 8 sessions (stored
// or being served), found again by cursor, closed after 120 seconds idle by the store's reaper
// thread or evicted least recently used when a new one needs a slot. Git processes are never
// started, read or stopped while the store's lock is held.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "git/history/history_stream.h"
#include "runtime/command_call.h"

namespace ombly::git::history {

inline constexpr std::size_t kMaxHistorySessions = 8;
inline constexpr auto kHistorySessionIdle = std::chrono::seconds(120);

class SessionStore;

// Proof that one slot is counted as reserved; an armed reservation gives it back when released.
class SlotReservation {
public:
    SlotReservation() = default;
    SlotReservation(SlotReservation&& other) noexcept
        : store_(other.store_), armed_(std::exchange(other.armed_, false)) {}
    SlotReservation& operator=(SlotReservation&&) = delete;
    ~SlotReservation();

    bool armed() const { return armed_; }
    void disarm() { armed_ = false; }

private:
    friend class SessionStore;
    explicit SlotReservation(SessionStore& store) : store_(&store), armed_(true) {}

    SessionStore* store_ = nullptr;
    bool armed_ = false;
};

struct TakenSession {
    std::unique_ptr<HistorySession> session;
    SlotReservation reservation;
};

class SessionStore {
public:
    SessionStore() = default;
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;
    // Stops the reaper and closes the sessions still stored.
    ~SessionStore();

    CoreResult<SlotReservation> reserve_session_slot();
    // None when no session is stored under the cursor.
    CoreResult<std::optional<TakenSession>> take_session(const std::string& cursor);
    CoreStatus store_session(SlotReservation reservation, std::unique_ptr<HistorySession> session);
    void release_session_slot(SlotReservation reservation);
    void expire_idle_sessions();

    // Whether the workspace's cursor named a session that is now closed.
    CoreResult<bool> close_cursor(const RequestContext& context, const std::string& root, const std::string& cursor);

    // How many sessions are stored (for tests and the benchmark).
    std::size_t stored_session_count();

private:
    friend class SlotReservation;
    void give_back_slot();
    // Starts the reaper the first time the store is used.
    void start_reaper();
    void run_reaper();

    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<HistorySession>> sessions_;
    std::size_t reserved_ = 0;

    std::once_flag reaper_started_;
    std::mutex reaper_mutex_;
    std::condition_variable reaper_wakeup_;
    bool stopping_ = false;
    std::thread reaper_;
};

CoreError invalid_cursor_error(const std::string& cursor);

CoreResult<json::Value> serve_history_cursor_close(CommandCall& call);

}  // namespace ombly::git::history

// The process-wide store of history sessions kept between pages: at most 8 sessions (stored or
// being served), found again by cursor, closed after 120 seconds idle by a reaper thread or
// evicted least recently used when a new one needs a slot. Git processes are never started,
// read or stopped while the store's lock is held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "git/history/history_stream.h"
#include "runtime/command_call.h"

namespace ombly::git::history {

inline constexpr std::size_t kMaxHistorySessions = 8;
inline constexpr auto kHistorySessionIdle = std::chrono::seconds(120);

// Proof that one slot is counted as reserved; an armed reservation gives it back when released.
class SlotReservation {
public:
    SlotReservation() = default;
    SlotReservation(SlotReservation&& other) noexcept : armed_(std::exchange(other.armed_, false)) {}
    SlotReservation& operator=(SlotReservation&&) = delete;
    ~SlotReservation();

    bool armed() const { return armed_; }
    void disarm() { armed_ = false; }

private:
    friend SlotReservation armed_reservation();
    bool armed_ = false;
};

CoreResult<SlotReservation> reserve_session_slot();

struct TakenSession {
    std::unique_ptr<HistorySession> session;
    SlotReservation reservation;
};
// None when no session is stored under the cursor.
CoreResult<std::optional<TakenSession>> take_session(const std::string& cursor);
CoreStatus store_session(SlotReservation reservation, std::unique_ptr<HistorySession> session);
void release_session_slot(SlotReservation reservation);
void expire_idle_sessions();

CoreError invalid_cursor_error(const std::string& cursor);

// Whether the workspace's cursor named a session that is now closed.
CoreResult<bool> close_cursor(const std::string& root, const std::string& cursor);

// How many sessions are stored (for tests and the benchmark).
std::size_t stored_session_count();

CoreResult<json::Value> serve_history_cursor_close(CommandCall& call);

}  // namespace ombly::git::history

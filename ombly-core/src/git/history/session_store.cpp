#include "git/history/session_store.h"

#include <pthread.h>

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "git/reads/history_responses.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_history_requests.h"

namespace ombly::git::history {
namespace {

using Clock = std::chrono::steady_clock;

struct Store {
    std::mutex mutex;
    std::unordered_map<std::string, std::unique_ptr<HistorySession>> sessions;
    std::size_t reserved = 0;
};

void run_session_reaper() {
    while (true) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        expire_idle_sessions();
    }
}

// Never destroyed: the reaper thread may still sweep while the process exits. Sessions left at
// exit end with it (their readers stop, and Git meets a closed pipe).
Store& store() {
    alignas(Store) static unsigned char storage[sizeof(Store)];
    static Store& instance = *std::construct_at(reinterpret_cast<Store*>(storage));
    static std::once_flag reaper_started;
    std::call_once(reaper_started, [] {
        std::thread reaper(run_session_reaper);
        ::pthread_setname_np(reaper.native_handle(), "git-hist-reaper");
        reaper.detach();
    });
    return instance;
}

void close_all(std::vector<std::unique_ptr<HistorySession>> sessions) {
    for (auto& session : sessions) close_history_stream(std::move(session));
}

}  // namespace

SlotReservation armed_reservation() {
    SlotReservation reservation;
    reservation.armed_ = true;
    return reservation;
}

SlotReservation::~SlotReservation() {
    if (!armed_) return;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.reserved > 0) --s.reserved;
}

CoreResult<SlotReservation> reserve_session_slot() {
    Store& s = store();
    std::vector<std::unique_ptr<HistorySession>> evicted;
    bool all_reserved = false;
    {
        std::lock_guard lock(s.mutex);
        while (s.sessions.size() + s.reserved >= kMaxHistorySessions) {
            if (s.sessions.empty()) {
                all_reserved = true;
                break;
            }
            auto oldest = s.sessions.begin();
            for (auto it = s.sessions.begin(); it != s.sessions.end(); ++it) {
                if (it->second->last_used < oldest->second->last_used) oldest = it;
            }
            evicted.push_back(std::move(oldest->second));
            s.sessions.erase(oldest);
        }
        if (!all_reserved) ++s.reserved;
    }
    close_all(std::move(evicted));
    if (all_reserved) return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Too many Git history sessions are active"));
    return armed_reservation();
}

CoreResult<std::optional<TakenSession>> take_session(const std::string& cursor) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto found = s.sessions.find(cursor);
    if (found == s.sessions.end()) return std::optional<TakenSession>();
    TakenSession taken{std::move(found->second), armed_reservation()};
    s.sessions.erase(found);
    ++s.reserved;
    return std::optional<TakenSession>(std::move(taken));
}

CoreStatus store_session(SlotReservation reservation, std::unique_ptr<HistorySession> session) {
    Store& s = store();
    std::unique_ptr<HistorySession> replaced;
    {
        std::lock_guard lock(s.mutex);
        if (reservation.armed() && s.reserved > 0) --s.reserved;
        reservation.disarm();
        const std::string cursor = session->cursor;
        auto& slot = s.sessions[cursor];
        replaced = std::move(slot);
        slot = std::move(session);
    }
    close_history_stream(std::move(replaced));
    return Ok{};
}

void release_session_slot(SlotReservation reservation) {
    // The reservation's destructor gives an armed slot back.
    SlotReservation released(std::move(reservation));
}

void expire_idle_sessions() {
    Store& s = store();
    std::vector<std::unique_ptr<HistorySession>> expired;
    {
        std::lock_guard lock(s.mutex);
        const auto now = Clock::now();
        for (auto it = s.sessions.begin(); it != s.sessions.end();) {
            if (it->second->last_used <= now && now - it->second->last_used >= kHistorySessionIdle) {
                expired.push_back(std::move(it->second));
                it = s.sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    close_all(std::move(expired));
}

CoreError invalid_cursor_error(const std::string& cursor) {
    return CoreError::with_details(CoreErrorCode::InvalidRequest, "Invalid Git history cursor", cursor);
}

CoreResult<bool> close_cursor(const std::string& root, const std::string& cursor) {
    auto workspace = validate_workspace(root);
    if (!workspace) return fail(std::move(workspace).error());
    expire_idle_sessions();
    Store& s = store();
    std::unique_ptr<HistorySession> removed;
    {
        std::lock_guard lock(s.mutex);
        auto found = s.sessions.find(cursor);
        if (found != s.sessions.end()) {
            const HistorySession& session = *found->second;
            if (session.root != *workspace || !same_path(session.local_root, *workspace)) {
                return fail(invalid_cursor_error(cursor));
            }
            removed = std::move(found->second);
            s.sessions.erase(found);
        }
    }
    const bool closed = removed != nullptr;
    close_history_stream(std::move(removed));
    return closed;
}

std::size_t stored_session_count() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.sessions.size();
}

CoreResult<json::Value> serve_history_cursor_close(CommandCall& call) {
    auto request = decode_payload<GitHistoryCursorCloseRequest>(call);
    if (!request) return fail(std::move(request).error());
    auto closed = close_cursor(request->root, request->cursor);
    if (!closed) return fail(std::move(closed).error());
    return encode_git_history_cursor_close_response(*closed);
}

}  // namespace ombly::git::history

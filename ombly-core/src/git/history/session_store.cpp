#include "git/history/session_store.h"

#include <pthread.h>

#include <vector>

#include "git/reads/history_responses.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_history_requests.h"
#include "runtime/core.h"
#include "runtime/serve_request.h"

namespace ombly::git::history {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReaperInterval = std::chrono::seconds(1);

void close_all(std::vector<std::unique_ptr<HistorySession>> sessions) {
    for (auto& session : sessions) close_history_stream(std::move(session));
}

}  // namespace

SlotReservation::~SlotReservation() {
    if (armed_) store_->give_back_slot();
}

SessionStore::~SessionStore() {
    {
        std::lock_guard lock(reaper_mutex_);
        stopping_ = true;
    }
    reaper_wakeup_.notify_all();
    if (reaper_.joinable()) reaper_.join();
    std::vector<std::unique_ptr<HistorySession>> left;
    for (auto& [cursor, session] : sessions_) left.push_back(std::move(session));
    sessions_.clear();
    close_all(std::move(left));
}

void SessionStore::start_reaper() {
    std::call_once(reaper_started_, [this] {
        reaper_ = std::thread([this] { run_reaper(); });
        ::pthread_setname_np(reaper_.native_handle(), "git-hist-reaper");
    });
}

void SessionStore::run_reaper() {
    std::unique_lock lock(reaper_mutex_);
    while (!reaper_wakeup_.wait_for(lock, kReaperInterval, [this] { return stopping_; })) {
        lock.unlock();
        expire_idle_sessions();
        lock.lock();
    }
}

void SessionStore::give_back_slot() {
    std::lock_guard lock(mutex_);
    if (reserved_ > 0) --reserved_;
}

CoreResult<SlotReservation> SessionStore::reserve_session_slot() {
    start_reaper();
    std::vector<std::unique_ptr<HistorySession>> evicted;
    bool all_reserved = false;
    {
        std::lock_guard lock(mutex_);
        while (sessions_.size() + reserved_ >= kMaxHistorySessions) {
            if (sessions_.empty()) {
                all_reserved = true;
                break;
            }
            auto oldest = sessions_.begin();
            for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
                if (it->second->last_used < oldest->second->last_used) oldest = it;
            }
            evicted.push_back(std::move(oldest->second));
            sessions_.erase(oldest);
        }
        if (!all_reserved) ++reserved_;
    }
    close_all(std::move(evicted));
    if (all_reserved) return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Too many Git history sessions are active"));
    return SlotReservation(*this);
}

CoreResult<std::optional<TakenSession>> SessionStore::take_session(const std::string& cursor) {
    start_reaper();
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(cursor);
    if (found == sessions_.end()) return std::optional<TakenSession>();
    TakenSession taken{std::move(found->second), SlotReservation(*this)};
    sessions_.erase(found);
    ++reserved_;
    return std::optional<TakenSession>(std::move(taken));
}

CoreStatus SessionStore::store_session(SlotReservation reservation, std::unique_ptr<HistorySession> session) {
    start_reaper();
    std::unique_ptr<HistorySession> replaced;
    {
        std::lock_guard lock(mutex_);
        if (reservation.armed() && reserved_ > 0) --reserved_;
        reservation.disarm();
        const std::string cursor = session->cursor;
        auto& slot = sessions_[cursor];
        replaced = std::move(slot);
        slot = std::move(session);
    }
    close_history_stream(std::move(replaced));
    return Ok{};
}

void SessionStore::release_session_slot(SlotReservation reservation) {
    // The reservation's destructor gives an armed slot back.
    SlotReservation released(std::move(reservation));
}

void SessionStore::expire_idle_sessions() {
    std::vector<std::unique_ptr<HistorySession>> expired;
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (it->second->last_used <= now && now - it->second->last_used >= kHistorySessionIdle) {
                expired.push_back(std::move(it->second));
                it = sessions_.erase(it);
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

CoreResult<bool> SessionStore::close_cursor(const RequestContext& context, const std::string& root,
                                            const std::string& cursor) {
    auto workspace = repository::validate_workspace(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    expire_idle_sessions();
    std::unique_ptr<HistorySession> removed;
    {
        std::lock_guard lock(mutex_);
        auto found = sessions_.find(cursor);
        if (found != sessions_.end()) {
            const HistorySession& session = *found->second;
            if (session.root != *workspace || !repository::same_path(session.local_root, *workspace)) {
                return fail(invalid_cursor_error(cursor));
            }
            removed = std::move(found->second);
            sessions_.erase(found);
        }
    }
    const bool closed = removed != nullptr;
    close_history_stream(std::move(removed));
    return closed;
}

std::size_t SessionStore::stored_session_count() {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

CoreResult<json::Value> serve_history_cursor_close(CommandCall& call) {
    return serve_request<git::wire::GitHistoryCursorCloseRequest>(
        call,
        [](RequestContext& context, const git::wire::GitHistoryCursorCloseRequest& request) {
            return context.core.history_sessions().close_cursor(context, request.root, request.cursor);
        },
        git::reads::encode_git_history_cursor_close_response);
}

}  // namespace ombly::git::history

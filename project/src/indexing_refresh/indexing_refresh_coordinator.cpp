#include "indexing_refresh/indexing_refresh_coordinator.h"

#include <chrono>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::project {

namespace {

// Holds the coordinator's running mark from a successful acquire until destruction, which
// clears it and wakes every waiter, also when a core call unwinds.
class RunningMark {
public:
    explicit RunningMark(IndexingRefreshCoordinator& coordinator) : coordinator_(coordinator) {}
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    ~RunningMark() {
        if (!held_) return;
        {
            std::lock_guard lock(coordinator_.running_lock);
            coordinator_.running = false;
        }
        coordinator_.running_changed.notify_all();
    }

    bool acquire(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(coordinator_.running_lock);
        if (!coordinator_.running_changed.wait_until(lock, deadline, [&] { return !coordinator_.running; })) return false;
        coordinator_.running = true;
        held_ = true;
        return true;
    }

private:
    IndexingRefreshCoordinator& coordinator_;
    bool held_ = false;
};

bool reply_ok(const std::string& reply) {
    auto parsed = json::parse(reply);
    if (!parsed || !parsed->is_object()) return false;
    const json::Value* ok = parsed->find("ok");
    return ok && ok->is_bool() && ok->as_bool();
}

void remember_reply(IndexingRefreshCoordinator& coordinator, const std::string& reply) {
    std::lock_guard lock(coordinator.last_reply_lock);
    coordinator.last_reply = reply;
}

std::optional<std::string> last_reply_of(IndexingRefreshCoordinator& coordinator) {
    std::lock_guard lock(coordinator.last_reply_lock);
    return coordinator.last_reply;
}

}  // namespace

void IndexingRefreshCoordinator::forget_last_reply() {
    std::lock_guard lock(last_reply_lock);
    last_reply.reset();
}

json::Value refresh_request_for(const std::string& root, const IndexingReservation& reservation) {
    json::Object payload;
    payload.append_new("root", root);
    payload.append_new("ownerId", reservation.owner_id);
    payload.append_new("revision", reservation.revision);
    json::Object request;
    request.append_new("command", "workspace.refreshIndexing");
    request.append_new("timeoutMilliseconds", 30000);
    request.append_new("payload", json::Value(std::move(payload)));
    return json::Value(std::move(request));
}

Result<std::string, RefreshFailure> submit_refresh(IndexingRefreshCoordinator& coordinator, const json::Value& request,
                                                   const CoreEntry& core) {
    coordinator.requested.fetch_add(1);
    const auto deadline = std::chrono::steady_clock::now() + coordinator.wait_limit;
    RunningMark mark(coordinator);
    if (!mark.acquire(deadline)) return fail(RefreshFailure{RefreshFailureKind::TimedOut, {}});
    const std::uint64_t ticket = coordinator.requested.load();
    if (ticket == coordinator.completed.load()) {
        if (auto reply = last_reply_of(coordinator)) return *reply;
    }
    auto text = json::write(request);
    if (!text) return fail(RefreshFailure{RefreshFailureKind::Failed, text.error().description});
    std::string reply = core(*text);
    if (!reply_ok(reply)) return fail(RefreshFailure{RefreshFailureKind::Failed, std::move(reply)});
    remember_reply(coordinator, reply);
    coordinator.completed.store(ticket);
    if (coordinator.requested.load() != ticket) return fail(RefreshFailure{RefreshFailureKind::Superseded, {}});
    return reply;
}

RefreshState request_refresh(IndexingRefreshCoordinator& coordinator, const std::string& root,
                             const ReservationLookup& reservation, const CoreEntry& core) {
    RunningMark mark(coordinator);
    if (!mark.acquire(std::chrono::steady_clock::now() + coordinator.wait_limit)) return {true, RefreshOutcome::TimedOut};
    RefreshOutcome outcome = RefreshOutcome::Idle;
    for (int passes = 0;; ++passes) {
        const std::uint64_t target = coordinator.requested.load();
        if (target == coordinator.completed.load()) return {false, outcome};
        if (passes == 3) return {true, outcome};
        auto holder = reservation(root);
        if (!holder) return {true, RefreshOutcome::Idle};
        auto request = json::write(refresh_request_for(root, *holder));
        if (!request) return {true, RefreshOutcome::Idle};
        std::string reply = core(*request);
        if (!reply_ok(reply)) return {true, RefreshOutcome::Idle};
        remember_reply(coordinator, reply);
        coordinator.completed.store(target);
        outcome = RefreshOutcome::Refreshed;
    }
}

bool claim_announcement(IndexingRefreshCoordinator& coordinator, const RefreshState& state) {
    if (state.outcome == RefreshOutcome::TimedOut || state.pending) return false;
    const std::uint64_t completed = coordinator.completed.load();
    if (completed != coordinator.requested.load()) return false;
    std::uint64_t announced = coordinator.announced.load();
    do {
        if (announced >= completed) return false;
    } while (!coordinator.announced.compare_exchange_weak(announced, completed));
    return true;
}

}  // namespace ombly::project

#include "host/indexing_refresh_gate.h"

#include <chrono>

#include "json/reader.h"
#include "json/writer.h"
#include "runtime/core_entry.h"
#include "shell/window_core_release.h"

namespace ombly::desktop {

void IndexingRefreshGate::clear_cached_reply() {
    std::lock_guard lock(reply_lock);
    cached_reply.reset();
}

namespace indexing_refresh {

namespace {

constexpr auto kRunWait = std::chrono::seconds(30);

// Holds the gate's running mark; waking every waiter when it ends.
class RunningMark {
public:
    explicit RunningMark(IndexingRefreshGate& gate) : gate_(gate) {}
    bool acquire(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(gate_.run_lock);
        if (!gate_.run_changed.wait_until(lock, deadline, [&] { return !gate_.running; })) return false;
        gate_.running = true;
        held_ = true;
        return true;
    }
    ~RunningMark() {
        if (!held_) return;
        {
            std::lock_guard lock(gate_.run_lock);
            gate_.running = false;
        }
        gate_.run_changed.notify_all();
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    IndexingRefreshGate& gate_;
    bool held_ = false;
};

bool reply_ok(const std::optional<json::Value>& reply) {
    const json::Value* ok = reply && reply->is_object() ? reply->find("ok") : nullptr;
    return ok && ok->is_bool() && ok->as_bool();
}

struct Holder {
    std::string owner;
    std::uint64_t revision;
};

std::optional<Holder> any_reservation_of(const std::string& root_key) {
    WindowIndexingRegistry& registry = window_indexing_registry();
    std::lock_guard lock(registry.lock);
    for (const auto& [label, leases] : registry.window_leases)
        for (const auto& [key, revision] : leases)
            if (key.first == root_key) return Holder{key.second, revision};
    return std::nullopt;
}

}  // namespace

RefreshResult run_refresh(IndexingRefreshGate& gate, const json::Value& request) {
    const auto deadline = std::chrono::steady_clock::now() + kRunWait;
    gate.requested.fetch_add(1);
    RunningMark mark(gate);
    if (!mark.acquire(deadline)) return {};
    const std::uint64_t asked = gate.requested.load();
    if (asked == gate.completed.load()) {
        std::lock_guard lock(gate.reply_lock);
        if (gate.cached_reply) return {Outcome::Success, *gate.cached_reply};
    }
    auto text = json::write(request);
    if (!text) return {Outcome::Failed, text.error().description};
    std::string reply = handle_core_request(*text);
    auto parsed = json::parse(reply);
    if (!reply_ok(parsed ? std::optional<json::Value>(std::move(*parsed)) : std::nullopt))
        return {Outcome::Failed, std::move(reply)};
    {
        std::lock_guard lock(gate.reply_lock);
        gate.cached_reply = reply;
    }
    gate.completed.store(asked);
    if (gate.requested.load() != asked) return {};
    return {Outcome::Success, std::move(reply)};
}

bool request_refresh(IndexingRefreshGate& gate, const std::string& root_key) {
    RunningMark mark(gate);
    if (!mark.acquire(std::chrono::steady_clock::now() + kRunWait)) return true;
    for (int round = 0; round < 3 && !gate.up_to_date(); ++round) {
        const std::uint64_t asked = gate.requested.load();
        auto holder = any_reservation_of(root_key);
        if (!holder) break;
        json::Object payload;
        payload.append_new("root", root_key);
        payload.append_new("ownerId", holder->owner);
        payload.append_new("revision", holder->revision);
        json::Object request;
        request.append_new("command", "workspace.refreshIndexing");
        request.append_new("timeoutMilliseconds", 30000);
        request.append_new("payload", json::Value(std::move(payload)));
        std::string reply = handle_core_request(json::write(json::Value(std::move(request))).value());
        auto parsed = json::parse(reply);
        if (!reply_ok(parsed ? std::optional<json::Value>(std::move(*parsed)) : std::nullopt)) break;
        {
            std::lock_guard lock(gate.reply_lock);
            gate.cached_reply = reply;
        }
        gate.completed.store(asked);
    }
    return !gate.up_to_date();
}

}  // namespace indexing_refresh

}  // namespace ombly::desktop

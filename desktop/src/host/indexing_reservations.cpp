#include "host/indexing_reservations.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/text/lossy_decode.h"
#include "json/reader.h"
#include "json/writer.h"
#include "paths/component_paths.h"
#include "platform/files/path_calls.h"
#include "shell/core_client.h"
#include "shell/window_core_release.h"
#include "workspace/requests.h"

namespace ombly::desktop {

// The part of a configure's answer that the reservations read; the rest is the page's business.
struct ConfiguredRevision {
    std::optional<std::uint64_t> revision;
};

}  // namespace ombly::desktop

template <>
struct ombly::codec::Record<ombly::desktop::ConfiguredRevision> {
    using T = ombly::desktop::ConfiguredRevision;
    static constexpr std::string_view name = "ConfiguredRevision";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{optional("revision", &T::revision)};
};

namespace ombly::desktop {

namespace {

using Gate = RootCoordinator;

Gate gate_of(const WindowIndexingRegistry& locked, const std::string& root_key) {
    auto it = locked.root_states.find(root_key);
    if (it == locked.root_states.end()) return nullptr;
    return std::static_pointer_cast<project::IndexingRefreshCoordinator>(it->second);
}

void ensure_gate(WindowIndexingRegistry& locked, const std::string& root_key) {
    if (!locked.root_states.count(root_key)) locked.root_states[root_key] = std::make_shared<project::IndexingRefreshCoordinator>();
}

const json::Value* payload_member(const json::Value& request, std::string_view key) {
    const json::Value* payload = request.is_object() ? request.find("payload") : nullptr;
    return payload && payload->is_object() ? payload->find(key) : nullptr;
}

const json::Value* request_id(const json::Value& request) { return request.is_object() ? request.find("id") : nullptr; }

bool ok_reply(const json::Value& reply) {
    const json::Value* ok = reply.is_object() ? reply.find("ok") : nullptr;
    return ok && ok->is_bool() && ok->as_bool();
}

std::string owner_key(const std::string& label, const std::string& owner_id) { return label + "/" + owner_id; }

void send_release(Core& core, const std::string& root_key, const std::string& owner, std::uint64_t revision) {
    (void)CoreClient(core).call<json::Value>("workspace.releaseIndexing",
                                             workspace::ReleaseIndexingRequest{root_key, revision, owner});
}

// The revision a configure's reply confirms; none when the reply failed or names none.
std::optional<std::uint64_t> configured_revision(const CoreReply& reply) {
    auto data = reply.data<std::optional<ConfiguredRevision>>();
    return data && *data ? (*data)->revision : std::nullopt;
}

void forget_reservation(WindowIndexingRegistry& registry, const std::string& label, const std::string& root_key,
                        const std::string& owner, std::uint64_t revision) {
    std::lock_guard lock(registry.lock);
    auto window = registry.window_leases.find(label);
    if (window == registry.window_leases.end()) return;
    auto entry = window->second.find({root_key, owner});
    if (entry != window->second.end() && entry->second == revision) window->second.erase(entry);
    prune_indexing_registry(registry);
}

// The configure in flight keeps its root's gate alive until the call ends.
class PendingConfigure {
public:
    PendingConfigure(WindowIndexingRegistry& registry, std::string root_key)
        : registry_(registry), root_key_(std::move(root_key)) {
        std::lock_guard lock(registry_.lock);
        ++registry_.root_reservations[root_key_];
        ensure_gate(registry_, root_key_);
    }
    ~PendingConfigure() {
        std::lock_guard lock(registry_.lock);
        auto it = registry_.root_reservations.find(root_key_);
        if (it != registry_.root_reservations.end() && --it->second == 0) registry_.root_reservations.erase(it);
        prune_indexing_registry(registry_);
    }
    PendingConfigure(const PendingConfigure&) = delete;
    PendingConfigure& operator=(const PendingConfigure&) = delete;

private:
    WindowIndexingRegistry& registry_;
    std::string root_key_;
};

struct Reserved {
    std::string label;
    std::string root_key;
    std::string owner;
};

// Re-runs the configure without a refresh while the index moved under it (three times at
// most); a configure that cannot settle is given back.
std::string settle_configure(CoreHost& host, const Reserved& at, json::Value request, std::string reply,
                             std::uint64_t revision, const Gate& gate, std::uint64_t noted) {
    const json::Value* id = request_id(request);
    auto cancelled = [&] {
        send_release(host.core, at.root_key, at.owner, revision);
        forget_reservation(host.indexing, at.label, at.root_key, at.owner, revision);
        return window_closed_reply(id);
    };
    for (int reruns = 0;; ++reruns) {
        if (gate->requested.load() == noted && gate->covered()) return reply;
        if (reruns == 3) return cancelled();
        if (refresh_root(host, *gate, at.root_key).pending) return cancelled();
        noted = gate->requested.load();
        request.as_object().find("payload")->as_object().insert("refresh", false);
        CoreReply rerun = CoreClient(host.core).send(request);
        if (configured_revision(rerun) != revision) return cancelled();
        reply = rerun.text();
    }
}

std::string rewrite_shared_refresh_reply(const std::string& reply, const json::Value& request) {
    auto parsed = json::parse(reply);
    if (!parsed || !parsed->is_object()) return reply;
    const json::Value* id = request_id(request);
    parsed->as_object().insert("id", id ? *id : json::Value());
    json::Value* data = parsed->as_object().find("data");
    if (!data || !data->is_object()) data = &parsed->as_object().insert("data", json::Object{});
    const json::Value* revision = payload_member(request, "revision");
    data->as_object().insert("revision", revision ? *revision : json::Value());
    auto text = json::write(*parsed);
    return text ? *text : reply;
}

bool stored_revision_differs(const WindowIndexingRegistry& registry, const std::string& label,
                             const std::string& root_key, const std::string& owner, const json::Value& request) {
    auto window = registry.window_leases.find(label);
    std::optional<std::uint64_t> stored;
    if (window != registry.window_leases.end()) stored = lease_revision(root_key, owner, window->second);
    return stored != optional_revision(payload_member(request, "revision"));
}

std::string joined_components(const std::vector<std::string_view>& components, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (!path.empty() && path.back() != '/') path += '/';
        path += components[i];  // an absolute path's first component is "/" itself
    }
    return path;
}

// The real path of an existing file or folder.
std::optional<std::string> resolved_path(const std::string& path) {
    auto resolved = platform::files::real_path(path);
    if (!resolved) return std::nullopt;
    return std::move(resolved).value();
}

}  // namespace

std::optional<std::uint64_t> optional_revision(const json::Value* value) {
    if (value && value->kind() == json::Kind::Uint) return value->as_uint();
    return std::nullopt;
}

std::string canonical_root_key(const std::string& root) {
    const std::vector<std::string_view> components = project::path_components(root);
    for (std::size_t kept = components.size(); kept > 0; --kept) {
        auto resolved = resolved_path(joined_components(components, kept));
        if (!resolved) continue;
        std::filesystem::path key(*resolved);
        for (std::size_t i = kept; i < components.size(); ++i) key /= std::string(components[i]);
        // A link may lead to a name that is not UTF-8; the key is text sent in JSON requests.
        return text::decode_utf8_lossy(key.string());
    }
    return root;
}

std::string window_closed_reply(const json::Value* id) {
    json::Object error;
    error.append_new("code", "cancelled");
    error.append_new("message", "Workspace window closed");
    json::Object reply;
    reply.append_new("id", id ? *id : json::Value());
    reply.append_new("ok", false);
    reply.append_new("error", json::Value(std::move(error)));
    return json::write(json::Value(std::move(reply))).value();
}

bool is_indexing_command(std::string_view command) {
    return command == "workspace.configureIndexing" || command == "workspace.refreshIndexing" ||
           command == "workspace.releaseIndexing";
}

bool is_index_guarded_command(std::string_view command) {
    return command == "workspace.search" || command == "workspace.snapshot" || command == "workspace.replacePreview" ||
           command == "workspace.searchEverywhere" || command == "workspace.searchIndex.warm";
}

RootCoordinator indexing_gate_for_root(CoreHost& host, const std::string& root_key) {
    std::lock_guard lock(host.indexing.lock);
    return gate_of(host.indexing, root_key);
}

std::string run_index_guarded_command(CoreHost& host, const json::Value& request, const std::string& request_text) {
    const json::Value* root = payload_member(request, "root");
    if (!root || !root->is_string()) return host.core.handle(request_text);
    const std::string root_key = canonical_root_key(root->as_string());
    Gate gate = indexing_gate_for_root(host, root_key);
    if (!gate) return host.core.handle(request_text);
    if (refresh_root(host, *gate, root_key).pending) return window_closed_reply(request_id(request));
    const std::uint64_t noted = gate->requested.load();
    std::string reply = host.core.handle(request_text);
    if (gate->requested.load() == noted && gate->covered()) return reply;
    return window_closed_reply(request_id(request));
}

std::string run_indexing_command(CoreHost& host, const std::string& label, json::Value request,
                                 const std::string& request_text) {
    WindowIndexingRegistry& registry = host.indexing;
    const json::Value* owner_id = payload_member(request, "ownerId");
    const json::Value* root = payload_member(request, "root");
    if (!owner_id || !owner_id->is_string() || !root || !root->is_string()) return host.core.handle(request_text);
    const Reserved at{label, canonical_root_key(root->as_string()), owner_key(label, owner_id->as_string())};
    json::Object& payload = request.as_object().find("payload")->as_object();
    payload.insert("root", at.root_key);
    payload.insert("ownerId", at.owner);
    const std::string command = request.find("command")->as_string();
    const bool configure = command == "workspace.configureIndexing";
    const bool refresh = command == "workspace.refreshIndexing";
    const json::Value* id = request_id(request);
    {
        std::lock_guard lock(registry.lock);
        if (registry.closed_windows.count(label)) return window_closed_reply(id);
        registry.window_leases[label];
        if (refresh && stored_revision_differs(registry, label, at.root_key, at.owner, request))
            return window_closed_reply(id);
    }
    std::optional<PendingConfigure> pending;
    if (configure) pending.emplace(registry, at.root_key);
    Gate gate = indexing_gate_for_root(host, at.root_key);
    const std::uint64_t noted = gate ? gate->requested.load() : 0;

    if (refresh && gate) {
        auto result = submit_root_refresh(host, *gate, request);
        if (!result && result.error().kind == project::RefreshFailureKind::Failed) return result.error().reply;
        if (!result) return window_closed_reply(id);
        std::lock_guard lock(registry.lock);
        if (registry.closed_windows.count(label) ||
            stored_revision_differs(registry, label, at.root_key, at.owner, request))
            return window_closed_reply(id);
        return rewrite_shared_refresh_reply(*result, request);
    }

    const CoreReply answer = CoreClient(host.core).send(request);
    const std::string& reply = answer.text();
    if (!answer.ok()) return reply;
    auto revision = configure ? configured_revision(answer) : optional_revision(payload_member(request, "revision"));
    if (!revision) return reply;
    bool closed = false;
    {
        std::lock_guard lock(registry.lock);
        closed = registry.closed_windows.count(label) > 0;
        if (!closed) {
            IndexingLeases& leases = registry.window_leases[label];
            if (configure) {
                if (gate) gate->forget_last_reply();
                leases[{at.root_key, at.owner}] = *revision;
                ensure_gate(registry, at.root_key);
            } else if (auto it = leases.find({at.root_key, at.owner}); it != leases.end() && it->second == *revision) {
                leases.erase(it);
            }
            prune_indexing_registry(registry);
        }
    }
    if (closed) {
        if (!configure) return reply;
        // The window closed while the core configured: give the lease back at once.
        send_release(host.core, at.root_key, at.owner, *revision);
        return window_closed_reply(id);
    }
    if (!configure) return reply;
    return settle_configure(host, at, std::move(request), reply, *revision,
                            indexing_gate_for_root(host, at.root_key), noted);
}

std::optional<std::uint64_t> note_indexing_revision(CoreHost& host, const std::string& label,
                                                    const std::string& request_text) {
    auto request = json::parse(request_text);
    if (!request) return std::nullopt;
    const json::Value* root = payload_member(*request, "root");
    const json::Value* owner_id = payload_member(*request, "ownerId");
    if (!root || !root->is_string() || !owner_id || !owner_id->is_string()) return std::nullopt;
    const std::string root_key = canonical_root_key(root->as_string());
    std::lock_guard lock(host.indexing.lock);
    auto window = host.indexing.window_leases.find(label);
    if (window == host.indexing.window_leases.end()) return std::nullopt;
    return lease_revision(root_key, owner_key(label, owner_id->as_string()), window->second);
}

void announce_indexing_refresh(const IndexingAnnouncer& announce, const std::string& request_text,
                               const std::string& reply_text, std::optional<std::uint64_t> noted) {
    auto request = json::parse(request_text);
    auto reply = json::parse(reply_text);
    if (!request || !reply || !ok_reply(*reply) || !request->is_object()) return;
    const json::Value* command = request->find("command");
    if (!command || !command->is_string()) return;
    if (command->as_string() == "workspace.configureIndexing") {
        const json::Value* data = reply->find("data");
        if (optional_revision(data && data->is_object() ? data->find("revision") : nullptr) == noted) return;
    } else if (command->as_string() != "workspace.refreshIndexing") {
        return;
    }
    const json::Value* root = payload_member(*request, "root");
    auto payload = json::write(root ? *root : json::Value());
    announce(payload ? *payload : "null");
}

}  // namespace ombly::desktop

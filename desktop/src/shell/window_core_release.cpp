#include "shell/window_core_release.h"

#include <cstdio>

#include "shell/core_client.h"
#include "workspace/requests.h"

namespace ombly::desktop {

void prune_indexing_registry(WindowIndexingRegistry& registry) {
    std::set<std::string> leased;
    for (const auto& [label, leases] : registry.window_leases)
        for (const auto& [key, revision] : leases) leased.insert(key.first);
    std::erase_if(registry.root_states, [&](const auto& entry) {
        return !leased.count(entry.first) && !registry.root_reservations.count(entry.first);
    });
}

std::optional<std::uint64_t> lease_revision(const std::string& root, const std::string& owner_id,
                                            const IndexingLeases& leases) {
    auto it = leases.find({root, owner_id});
    if (it == leases.end()) return std::nullopt;
    return it->second;
}

namespace {

// Reports a reply whose `ok` is not true, unless its error code is `nothing_to_do`; a request
// that cannot be written or a reply that is not JSON counts as done.
void send_and_report(Core& core, std::string_view command, json::Value payload, const char* prefix,
                     std::string_view nothing_to_do = {}) {
    auto done = CoreClient(core).exchange(command, std::move(payload)).check();
    if (done || done.error().kind != CoreCallError::Kind::Refused) return;
    const json::Value* code = done.error().error.find("code");
    if (!nothing_to_do.empty() && code && code->is_string() && code->as_string() == nothing_to_do) return;
    std::fprintf(stderr, "%s%s\n", prefix, done.error().text.c_str());
}

}  // namespace

void close_ide_connections(Core& core, const std::string& label) {
    json::Object arguments;
    arguments.append_new("ownerID", label);
    json::Object payload;
    payload.append_new("action", "closeOwner");
    payload.append_new("arguments", json::Value(std::move(arguments)));
    // A core without the IDE host endpoint answers not_supported: it has no connections to close.
    send_and_report(core, "ideHost.control", json::Value(std::move(payload)), "Could not close IDE connections: ",
                    "not_supported");
}

void release_window_indexing(Core& core, const IndexingLeases& leases) {
    for (const auto& [key, revision] : leases) {
        send_and_report(core, "workspace.releaseIndexing",
                        codec::encode(workspace::ReleaseIndexingRequest{key.first, revision, key.second}),
                        "Could not release window indexing: ");
    }
}

}  // namespace ombly::desktop

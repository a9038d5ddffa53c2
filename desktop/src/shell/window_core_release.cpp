#include "shell/window_core_release.h"

#include <cstdio>

#include "json/reader.h"
#include "json/writer.h"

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

// Sends {"command", "payload"} and reports a reply whose `ok` is not true, unless its error
// code is `nothing_to_do`; a reply that is not JSON counts as done.
void send_and_report(Core& core, const std::string& command, json::Object payload, const char* prefix,
                     std::string_view nothing_to_do = {}) {
    json::Object request;
    request.append_new("command", command);
    request.append_new("payload", json::Value(std::move(payload)));
    auto text = json::write(json::Value(std::move(request)));
    if (!text) return;
    const std::string reply = core.handle(*text);
    auto parsed = json::parse(reply);
    if (!parsed) return;
    const json::Value* ok = parsed->find("ok");
    if (ok && ok->is_bool() && ok->as_bool()) return;
    const json::Value* error = parsed->find("error");
    const json::Value* code = error ? error->find("code") : nullptr;
    if (!nothing_to_do.empty() && code && code->is_string() && code->as_string() == nothing_to_do) return;
    auto error_text = json::write(error ? *error : json::Value());
    std::fprintf(stderr, "%s%s\n", prefix, error_text ? error_text->c_str() : "null");
}

}  // namespace

void close_ide_connections(Core& core, const std::string& label) {
    json::Object arguments;
    arguments.append_new("ownerID", label);
    json::Object payload;
    payload.append_new("action", "closeOwner");
    payload.append_new("arguments", json::Value(std::move(arguments)));
    // A core without the IDE host endpoint answers not_supported: it has no connections to close.
    send_and_report(core, "ideHost.control", std::move(payload), "Could not close IDE connections: ", "not_supported");
}

void release_window_indexing(Core& core, const IndexingLeases& leases) {
    for (const auto& [key, revision] : leases) {
        json::Object payload;
        payload.append_new("root", key.first);
        payload.append_new("ownerId", key.second);
        payload.append_new("revision", revision);
        send_and_report(core, "workspace.releaseIndexing", std::move(payload), "Could not release window indexing: ");
    }
}

}  // namespace ombly::desktop

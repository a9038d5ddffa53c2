#include "context/access_resolution.h"

namespace ombly::desktop {

namespace {

struct Reached {
    std::string namespace_key;
    const PermissionDefinition* definition;
};

// Expands an identifier of `namespace_key` into the definitions it reaches, in set order.
Status<std::string> expand(const ManifestTable& manifests, const std::string& namespace_key,
                           const std::string& identifier, std::vector<Reached>& out, int depth = 0) {
    if (depth > 16) return fail("permission sets nest too deeply at " + namespace_key + ":" + identifier);
    auto manifest = manifests.find(namespace_key);
    if (manifest == manifests.end()) return fail("unknown permission namespace `" + namespace_key + "`");
    const PermissionSetDefinition* set = nullptr;
    if (identifier == "default") {
        if (!manifest->second.default_set) return fail("`" + namespace_key + "` has no default permission set");
        set = &*manifest->second.default_set;
    } else if (auto it = manifest->second.permission_sets.find(identifier); it != manifest->second.permission_sets.end()) {
        set = &it->second;
    }
    if (set != nullptr) {
        for (const std::string& member : set->permissions) {
            Status<std::string> status = Ok{};
            if (auto qualified = split_qualified(member))
                status = expand(manifests, qualified->first, qualified->second, out, depth + 1);
            else
                status = expand(manifests, namespace_key, member, out, depth + 1);
            if (!status) return status;
        }
        return Ok{};
    }
    auto definition = manifest->second.permissions.find(identifier);
    if (definition == manifest->second.permissions.end())
        return fail("unknown permission `" + namespace_key + ":" + identifier + "`");
    out.push_back({namespace_key, &definition->second});
    return Ok{};
}

Result<std::vector<GlobPattern>, std::string> compile_all(const std::vector<std::string>& texts) {
    std::vector<GlobPattern> out;
    for (const std::string& text : texts) {
        auto pattern = GlobPattern::compile(text);
        if (!pattern) return fail(pattern.error());
        out.push_back(std::move(*pattern));
    }
    return out;
}

}  // namespace

Result<AccessTables, std::string> resolve_access(const std::vector<Capability>& capabilities,
                                                 const ManifestTable& manifests) {
    AccessTables tables;
    ScopeId next_scope = 1;
    for (const Capability& capability : capabilities) {
        auto windows = compile_all(capability.windows);
        if (!windows) return fail(windows.error());
        auto webviews = compile_all(capability.webviews);
        if (!webviews) return fail(webviews.error());
        std::vector<ExecutionOrigin> origins;
        if (capability.local) origins.emplace_back(LocalOrigin{});
        for (const std::string& url : capability.remote_urls) {
            auto pattern = UrlPattern::compile(url);
            if (!pattern) return fail(pattern.error());
            origins.emplace_back(RemoteOrigin{std::move(*pattern)});
        }
        for (const PermissionEntry& entry : capability.permissions) {
            auto split = split_qualified(entry.qualified);
            if (!split) return fail("permission `" + entry.qualified + "` names no namespace");
            std::vector<Reached> reached;
            if (auto status = expand(manifests, split->first, split->second, reached); !status)
                return fail(status.error());
            for (const Reached& r : reached) {
                std::vector<ScopeValue> scope = entry.scope_allow;
                if (r.definition->scope_allow)
                    scope.insert(scope.end(), r.definition->scope_allow->begin(), r.definition->scope_allow->end());
                const bool commandless = r.definition->allowed_commands.empty() && r.definition->denied_commands.empty();
                if (commandless) {
                    ScopeRecord& global = tables.global_scopes[r.namespace_key];
                    global.allow.insert(global.allow.end(), scope.begin(), scope.end());
                    continue;
                }
                std::optional<ScopeId> scope_id;
                if (!scope.empty()) {
                    scope_id = next_scope++;
                    tables.command_scopes.emplace(*scope_id, ScopeRecord{std::move(scope), {}});
                }
                auto grant_all = [&](const std::vector<std::string>& commands, auto& table) {
                    for (const std::string& command : commands)
                        for (const ExecutionOrigin& origin : origins)
                            table[command_key(r.namespace_key, command)].push_back(
                                CommandGrant{origin, *windows, *webviews, scope_id});
                };
                grant_all(r.definition->allowed_commands, tables.allowed);
                grant_all(r.definition->denied_commands, tables.denied);
            }
        }
    }
    return tables;
}

}  // namespace ombly::desktop

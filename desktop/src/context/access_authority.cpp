#include "context/access_authority.h"

namespace ombly::desktop {

AccessAuthority::AccessAuthority(ManifestTable manifests, AccessTables tables)
    : manifests_(std::move(manifests)), tables_(std::move(tables)) {
    for (const auto& [id, record] : tables_.command_scopes) scope_caches_.emplace(id, std::make_unique<ScopeCache>());
}

namespace {

bool grant_matches(const CommandGrant& grant, const gui::Caller& caller) {
    bool origin = false;
    if (std::holds_alternative<LocalOrigin>(grant.origin))
        origin = caller.app_origin;
    else
        origin = !caller.app_origin && std::get<RemoteOrigin>(grant.origin).pattern.matches(caller.page_url);
    if (!origin) return false;
    bool window = false;
    for (const GlobPattern& pattern : grant.windows) window = window || pattern.matches(caller.window_label);
    bool webview = false;
    for (const GlobPattern& pattern : grant.webviews) webview = webview || pattern.matches(caller.webview_label);
    return window || webview;
}

bool any_matches(const std::map<std::string, std::vector<CommandGrant>>& table, const std::string& key,
                 const gui::Caller& caller, std::vector<const CommandGrant*>* matched) {
    auto it = table.find(key);
    if (it == table.end()) return false;
    bool any = false;
    for (const CommandGrant& grant : it->second) {
        if (!grant_matches(grant, caller)) continue;
        any = true;
        if (matched) matched->push_back(&grant);
    }
    return any;
}

}  // namespace

AccessDecision AccessAuthority::check(const std::string& key, const gui::Caller& caller) const {
    AccessDecision decision;
    if (any_matches(tables_.denied, key, caller, nullptr)) return decision;
    std::vector<const CommandGrant*> matched;
    if (!any_matches(tables_.allowed, key, caller, &matched)) return decision;
    decision.allowed = true;
    for (const CommandGrant* grant : matched)
        if (grant->scope)
            if (auto it = tables_.command_scopes.find(*grant->scope); it != tables_.command_scopes.end())
                decision.command_scopes.push_back(&it->second);
    const auto bar = key.find('|');
    const std::string ns = key.substr(7, bar - 7);  // after "plugin:"
    if (auto it = tables_.global_scopes.find(ns); it != tables_.global_scopes.end()) decision.global_scope = &it->second;
    return decision;
}

bool scope_admits(const AccessDecision& decision, std::string_view key, std::string_view value,
                  bool (*matcher)(std::string_view, std::string_view)) {
    std::vector<const ScopeRecord*> records = decision.command_scopes;
    if (decision.global_scope) records.push_back(decision.global_scope);
    bool allowed = false;
    for (const ScopeRecord* record : records) {
        for (const ScopeValue& entry : record->deny)
            if (const std::string* pattern = entry.string_at(key); pattern && matcher(*pattern, value)) return false;
        for (const ScopeValue& entry : record->allow)
            if (const std::string* pattern = entry.string_at(key); pattern && matcher(*pattern, value)) allowed = true;
    }
    return allowed;
}

}  // namespace ombly::desktop

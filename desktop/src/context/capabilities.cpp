#include "context/capabilities.h"

namespace ombly::desktop {

std::vector<ScopeValue> http_url_scope() {
    std::vector<ScopeValue> out;
    for (const char* url : {"https://ombly.app/**", "https://api.openai.com/**", "https://openrouter.ai/**",
                            "http://localhost:3000/**", "http://127.0.0.1:3000/**",
                            "https://generativelanguage.googleapis.com/**", "http://*:*/**", "https://*:*/**",
                            "http://localhost:*/**", "http://127.0.0.1:*/**", "https://localhost:*/**",
                            "https://127.0.0.1:*/**"})
        out.push_back(ScopeValue::entry("url", url));
    return out;
}

namespace {

PermissionEntry entry(std::string qualified, std::vector<ScopeValue> scope = {}) {
    return PermissionEntry{std::move(qualified), std::move(scope)};
}

void add_all(std::vector<PermissionEntry>& out, const std::string& ns, std::initializer_list<const char*> ids) {
    for (const char* id : ids) out.push_back(entry(ns + ":" + id));
}

Capability main_capability() {
    Capability cap;
    cap.identifier = "main-capability";
    cap.windows = {"main", "workspace-*"};
    cap.local = true;
    auto& p = cap.permissions;
    add_all(p, "core", {"default"});
    add_all(p, "core:window", {"default"});
    add_all(p, "core:event", {"default"});
    add_all(p, "core:window",
            {"allow-close", "allow-destroy", "allow-maximize", "allow-minimize", "allow-set-always-on-top",
             "allow-set-fullscreen", "allow-set-title", "allow-start-dragging", "allow-start-resize-dragging",
             "allow-toggle-maximize"});
    add_all(p, "clipboard-manager", {"allow-read-text", "allow-write-text"});
    add_all(p, "deep-link", {"default"});
    add_all(p, "dialog", {"default", "allow-ask", "allow-confirm"});
    add_all(p, "fs", {"default", "allow-copy-file", "allow-exists", "allow-mkdir", "allow-read-dir", "allow-read-file",
                      "allow-read-text-file", "allow-remove", "allow-stat", "allow-write-file", "allow-write-text-file"});
    p.push_back(entry("fs:scope", {ScopeValue::entry("path", "**")}));
    p.push_back(entry("http:default", http_url_scope()));
    add_all(p, "http", {"allow-fetch"});
    add_all(p, "opener", {"default", "allow-reveal-item-in-dir"});
    add_all(p, "process", {"default"});
    p.push_back(entry("shell:allow-open", {ScopeValue::entry("validator", "^(https?://|file://|mailto:).*")}));
    add_all(p, "store", {"default"});
    add_all(p, "updater", {"default"});
    add_all(p, "window-state", {"default"});
    return cap;
}

Capability plugin_web_capability() {
    Capability cap;
    cap.identifier = "plugin-web-capability";
    cap.windows = {"plugin-web-*"};
    cap.local = false;
    cap.remote_urls = {std::string(kPluginPageUrlPattern)};
    cap.permissions = {entry("declarative-web:allow-request")};
    return cap;
}

}  // namespace

std::vector<Capability> program_capabilities() { return {main_capability(), plugin_web_capability()}; }

}  // namespace ombly::desktop

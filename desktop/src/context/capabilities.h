// The program's two capabilities: what its own windows and the plugin web pages may reach.
#pragma once

#include <string>
#include <vector>

#include "context/access_records.h"

namespace ombly::desktop {

struct PermissionEntry {
    std::string qualified;               // "core:window:default", "fs:allow-exists"
    std::vector<ScopeValue> scope_allow;  // given with every permission the entry reaches
};

struct Capability {
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local = false;
    std::vector<std::string> remote_urls;
    std::vector<PermissionEntry> permissions;
};

// Where plugin web pages come from: the plugin scheme, one host per plugin.
inline constexpr std::string_view kPluginPageUrlPattern = "ombly-plugin://*/*";

// The twelve URL patterns the HTTP fetch commands may reach.
std::vector<ScopeValue> http_url_scope();

std::vector<Capability> program_capabilities();

}  // namespace ombly::desktop

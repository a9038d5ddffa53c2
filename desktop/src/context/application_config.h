// The fixed description of the desktop program: identity, the one declared window, security,
// build and bundle settings, the updater's settings and the package identity.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "context/semver.h"
#include "context/url_pattern.h"
#include "json/value.h"

namespace ombly::desktop {

struct WindowDefinition {
    std::string label;
    bool create = true;
    std::string url;
    std::string title;
    double width = 800, height = 600;
    std::optional<double> min_width, min_height, max_width, max_height, x, y;
    bool center = false;
    bool decorations = true;
    bool shadow = true;
    bool hidden_title = false;
    bool resizable = true, maximizable = true, minimizable = true, closable = true;
    bool visible = true, focus = true, focusable = true;
    bool drag_drop_enabled = true;
    bool fullscreen = false, maximized = false, transparent = false, always_on_top = false;
};

struct SecuritySettings {
    std::vector<std::string> capabilities;
    std::optional<std::string> csp;
    std::vector<std::string> asset_protocol_scope;
};

struct BuildSettings {
    std::optional<ParsedUrl> dev_url;
    std::optional<std::string> frontend_dist;
};

struct BundleSettings {
    std::vector<std::string> icons;
    std::string ios_minimum_system_version;
    std::uint32_t android_min_sdk = 0;
};

struct ApplicationConfig {
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
    std::vector<WindowDefinition> windows;
    SecuritySettings security;
    BuildSettings build;
    BundleSettings bundle;
    json::Object plugins;  // plugin name -> settings ("updater": {"pubkey", "endpoints"})
    // Link schemes the desktop hands to this program; the shipped configuration names none.
    std::vector<std::string> deep_link_schemes;
};

struct PackageIdentity {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// The minisign public key that update packages must satisfy, as the updater setting holds it:
// the Base64 text of a minisign public-key file.
extern const char* const kUpdaterPublicKey;
extern const char* const kUpdateFeedUrl;

Result<ApplicationConfig, std::string> build_application_config();
Result<PackageIdentity, std::string> build_package_identity();

}  // namespace ombly::desktop

#include "context/application_config.h"

#include "base/product_version.h"

namespace ombly::desktop {

const char* const kUpdaterPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRDFFNUY3NjVENzdERDc1QgpSV1JiMTMzWFpmZmwwUWNTZCthRjkveENOU0lD"
    "SEJoeE1ycnBkdkVZa1NaQm96ci9ZWk02blJhbwo=";
const char* const kUpdateFeedUrl = "https://github.com/ombly/ombly/releases/latest/download/latest.json";

namespace {

WindowDefinition main_window() {
    WindowDefinition w;
    w.label = "main";
    w.create = true;
    w.url = "index.html";
    w.title = "Ombly";
    w.width = 1200;
    w.height = 800;
    w.min_width = 720;
    w.min_height = 480;
    w.center = true;
    w.decorations = false;
    w.shadow = true;
    w.hidden_title = true;
    return w;
}

}  // namespace

Result<ApplicationConfig, std::string> build_application_config() {
    ApplicationConfig config;
    config.product_name = "Ombly";
    config.version = std::string(product_version());
    config.identifier = "app.ombly.windows";
    config.windows.push_back(main_window());
    config.security.capabilities = {"main-capability", "plugin-web-capability"};
    config.security.asset_protocol_scope = {"**"};
    auto dev_url = parse_url("http://127.0.0.1:1420/");
    if (!dev_url) return fail("development server URL: " + dev_url.error());
    config.build.dev_url = std::move(*dev_url);
    config.build.frontend_dist = "../dist";
    config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/icon.ico"};
    config.bundle.ios_minimum_system_version = "14.0";
    config.bundle.android_min_sdk = 24;
    json::Object updater;
    updater.append_new("pubkey", kUpdaterPublicKey);
    updater.append_new("endpoints", json::Array{json::Value(kUpdateFeedUrl)});
    config.plugins.append_new("updater", json::Value(std::move(updater)));
    return config;
}

Result<PackageIdentity, std::string> build_package_identity() {
    auto version = parse_semver(product_version());
    if (!version) return fail("package version: " + version.error());
    return PackageIdentity{"Ombly", std::move(*version), "", "Ombly Windows desktop application", "ombly-desk"};
}

}  // namespace ombly::desktop

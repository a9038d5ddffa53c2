// The application context: configuration, package identity, default icon, access authority
// and the embedded asset table, built once at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/result.h"
#include "context/access_authority.h"
#include "context/application_config.h"
#include "platform/gui/asset_table.h"

namespace ombly::desktop {

struct WindowIcon {
    std::span<const std::uint8_t> rgba;  // rows top to bottom, red green blue alpha
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct ApplicationContext {
    ApplicationConfig config;
    PackageIdentity package;
    WindowIcon icon;
    std::shared_ptr<AccessAuthority> authority;
    std::shared_ptr<const gui::AssetTable> assets;
};

// Fails only when a constant of the program does not convert (a fault of the build).
Result<ApplicationContext, std::string> build_generated_context(gui::AssetTable assets);

}  // namespace ombly::desktop

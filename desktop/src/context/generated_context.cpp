#include "context/generated_context.h"

#include <array>

#include "context/access_resolution.h"
#include "context/capabilities.h"
#include "context/permission_catalogue.h"

namespace ombly::desktop {

namespace {

// A 16 by 16 product icon: a dark tile with a light ring.
const std::array<std::uint8_t, 16 * 16 * 4>& icon_pixels() {
    static const auto pixels = [] {
        std::array<std::uint8_t, 16 * 16 * 4> out{};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
                const bool ring = d >= 64 && d <= 160;
                std::uint8_t* p = &out[static_cast<std::size_t>((y * 16 + x) * 4)];
                p[0] = ring ? 0x6c : 0x19;
                p[1] = ring ? 0xa8 : 0x1a;
                p[2] = ring ? 0xff : 0x1c;
                p[3] = 0xff;
            }
        return out;
    }();
    return pixels;
}

}  // namespace

Result<ApplicationContext, std::string> build_generated_context(gui::AssetTable assets) {
    auto config = build_application_config();
    if (!config) return fail(config.error());
    auto shared_assets = std::make_shared<const gui::AssetTable>(std::move(assets));
    auto package = build_package_identity();
    if (!package) return fail(package.error());
    ManifestTable manifests = build_manifest_table();
    auto tables = resolve_access(program_capabilities(), manifests);
    if (!tables) return fail(tables.error());
    auto authority = std::make_shared<AccessAuthority>(std::move(manifests), std::move(*tables));
    const auto& pixels = icon_pixels();
    return ApplicationContext{std::move(*config), std::move(*package), WindowIcon{pixels, 16, 16},
                              std::move(authority), std::move(shared_assets)};
}

}  // namespace ombly::desktop

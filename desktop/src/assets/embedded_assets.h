// The web UI compiled into the program: every file of ui/, Brotli-compressed at build time.
#pragma once

#include <vector>

#include "platform/gui/asset_table.h"

namespace ombly::desktop {

std::vector<gui::Asset> embedded_assets();

}  // namespace ombly::desktop

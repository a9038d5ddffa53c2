// The permission catalogue: one manifest per namespace (the framework's core command groups,
// its facility plugins and the program's page bridge).
#pragma once

#include "context/access_records.h"

namespace ombly::desktop {

// The name of the framework-version command of `core:app`.
inline constexpr std::string_view kFrameworkVersionCommand = "framework_version";

ManifestTable build_manifest_table();

}  // namespace ombly::desktop

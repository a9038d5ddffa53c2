// Resolution of capabilities against the permission catalogue into the access tables.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "context/access_records.h"
#include "context/capabilities.h"

namespace ombly::desktop {

// Fails when an entry names nothing in the catalogue or a pattern does not compile.
Result<AccessTables, std::string> resolve_access(const std::vector<Capability>& capabilities,
                                                 const ManifestTable& manifests);

}  // namespace ombly::desktop

#include "diagnostics/manifest.h"

#include <algorithm>

namespace ombly::diagnostics {

DiagnosticsManifest build_manifest(BuildManifestRequest request) {
    std::stable_sort(request.files.begin(), request.files.end(),
                     [](const DiagnosticsFileEntry& a, const DiagnosticsFileEntry& b) {
                         return a.relative_path < b.relative_path;
                     });
    return DiagnosticsManifest{std::string(kManifestRedaction), kManifestSchemaVersion,
                               request.generated_at_epoch_milliseconds, std::move(request.environment),
                               std::move(request.files)};
}

}  // namespace ombly::diagnostics

// The manifest of a diagnostic snapshot: the caller's environment facts and file list in a
// fixed shape, files ordered by path, stamped with the redaction label and schema version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::diagnostics {

struct DiagnosticsEnvironmentInfo {
    std::string app_version;
    std::string os_name;
    std::string os_version;
    std::uint32_t cpu_core_count = 0;
    std::uint64_t memory_rss_bytes = 0;
    std::uint64_t disk_free_bytes = 0;
};

struct DiagnosticsFileEntry {
    std::string relative_path;
    std::uint64_t size_bytes = 0;
    std::string description;
};

struct BuildManifestRequest {
    DiagnosticsEnvironmentInfo environment;
    std::vector<DiagnosticsFileEntry> files;
    std::int64_t generated_at_epoch_milliseconds = 0;
};

inline constexpr std::string_view kManifestRedaction = "core-v2";
inline constexpr std::uint32_t kManifestSchemaVersion = 1;

struct DiagnosticsManifest {
    std::string redaction;
    std::uint32_t schema_version = kManifestSchemaVersion;
    std::int64_t generated_at_epoch_milliseconds = 0;
    DiagnosticsEnvironmentInfo environment;
    std::vector<DiagnosticsFileEntry> files;
};

DiagnosticsManifest build_manifest(BuildManifestRequest request);

// Adds "files": one object per entry with "relativePath", "sizeBytes", "description".
void serialize_manifest_files_field(json::Object& object, const std::vector<DiagnosticsFileEntry>& files);
json::Value encode_diagnostics_manifest_response(const DiagnosticsManifest& manifest);

}  // namespace ombly::diagnostics

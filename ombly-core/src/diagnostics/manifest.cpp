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

void serialize_manifest_files_field(json::Object& object, const std::vector<DiagnosticsFileEntry>& files) {
    json::Array items;
    items.reserve(files.size());
    for (const DiagnosticsFileEntry& file : files) {
        json::Object item;
        item.reserve(3);
        item.append_new("relativePath", json::Value(file.relative_path));
        item.append_new("sizeBytes", json::Value(file.size_bytes));
        item.append_new("description", json::Value(file.description));
        items.push_back(json::Value(std::move(item)));
    }
    object.insert("files", json::Value(std::move(items)));
}

json::Value encode_diagnostics_manifest_response(const DiagnosticsManifest& manifest) {
    const DiagnosticsEnvironmentInfo& info = manifest.environment;
    json::Object environment;
    environment.append_new("appVersion", json::Value(info.app_version));
    environment.append_new("osName", json::Value(info.os_name));
    environment.append_new("osVersion", json::Value(info.os_version));
    environment.append_new("cpuCoreCount", json::Value(info.cpu_core_count));
    environment.append_new("memoryRssBytes", json::Value(info.memory_rss_bytes));
    environment.append_new("diskFreeBytes", json::Value(info.disk_free_bytes));
    json::Object object;
    object.append_new("redaction", json::Value(manifest.redaction));
    object.append_new("schemaVersion", json::Value(manifest.schema_version));
    object.append_new("generatedAtEpochMilliseconds", json::Value(manifest.generated_at_epoch_milliseconds));
    object.append_new("environment", json::Value(std::move(environment)));
    serialize_manifest_files_field(object, manifest.files);
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics

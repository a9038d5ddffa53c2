// Assembling a redacted diagnostic bundle in memory (environment facts, the selected log
// files redacted once more by the core, the collection status and the core's manifest) and
// exporting a stored bundle as a ZIP archive committed in one step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "json/value.h"
#include "logging/diagnostic_snapshot_store.h"
#include "logging/log_query.h"
#include "runtime/core.h"

namespace ombly::logging {

struct BundlePreview {
    std::string snapshot_id;
    json::Value manifest;
};

struct BundleExport {
    std::string destination_path;
    std::vector<std::string> included_relative_paths;
    std::uint64_t total_size_bytes = 0;
};

// Runs one diagnostics command through `core`; its `data`, or the failure as text.
Result<json::Value, std::string> run_diagnostics_core_command(Core& core, std::string_view command,
                                                              json::Value payload);
json::Value environment_facts(const std::string& app_version, const std::filesystem::path& log_directory);

Result<BundlePreview, std::string> assemble_diagnostic_bundle(Core& core, const std::string& app_version,
                                                              const std::optional<LogSelection>& selection,
                                                              const LoggingHandle& handle,
                                                              DiagnosticSnapshotStore& store);

// The destination with its last extension replaced by "ombly-<pid>-<sequence>.tmp".
std::filesystem::path export_staging_path(const std::filesystem::path& destination);
Result<BundleExport, std::string> export_bundle(std::vector<BundleFile> files, const std::string& destination);

json::Value encode_preview(const BundlePreview& preview);
json::Value encode_export(const BundleExport& result);

}  // namespace ombly::logging

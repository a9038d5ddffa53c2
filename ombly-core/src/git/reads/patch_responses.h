// Answers of the patch exchange: an exported patch and the check of a patch before it is
// applied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::git::reads {

struct PatchFileSummary {
    std::string path;
    std::optional<std::string> original_path;
    std::optional<std::uint64_t> additions;
    std::optional<std::uint64_t> deletions;

    friend bool operator==(const PatchFileSummary&, const PatchFileSummary&) = default;
};

struct PatchExportResponse {
    std::string patch;
    std::vector<PatchFileSummary> files;
    std::uint64_t byte_length = 0;

    friend bool operator==(const PatchExportResponse&, const PatchExportResponse&) = default;
};

struct PatchPreviewResponse {
    bool applicable = false;
    std::vector<PatchFileSummary> files;
    // Git's check output, the repository-moved sentence, or empty for a metadata-only preview.
    std::string diagnostic;
    // The repository-state token that the apply must repeat; none when not applicable.
    std::optional<std::string> expected_state;
    std::uint64_t byte_length = 0;

    friend bool operator==(const PatchPreviewResponse&, const PatchPreviewResponse&) = default;
};

json::Value encode_patch_export(PatchExportResponse response);
json::Value encode_patch_preview(PatchPreviewResponse response);

}  // namespace ombly::git::reads

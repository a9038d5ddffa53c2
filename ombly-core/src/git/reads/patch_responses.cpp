#include "git/reads/patch_responses.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::PatchFileSummary> {
    using T = ombly::git::reads::PatchFileSummary;
    static constexpr std::string_view name = "PatchFileSummary";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        optional("originalPath", &T::original_path).null_when_none(),
        optional("additions", &T::additions).null_when_none(),
        optional("deletions", &T::deletions).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::PatchExportResponse> {
    using T = ombly::git::reads::PatchExportResponse;
    static constexpr std::string_view name = "PatchExportResponse";
    static constexpr auto fields = std::tuple{
        required("patch", &T::patch),
        required("files", &T::files),
        required("byteLength", &T::byte_length),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::PatchPreviewResponse> {
    using T = ombly::git::reads::PatchPreviewResponse;
    static constexpr std::string_view name = "PatchPreviewResponse";
    static constexpr auto fields = std::tuple{
        required("applicable", &T::applicable),
        required("files", &T::files),
        required("diagnostic", &T::diagnostic),
        optional("expectedState", &T::expected_state).null_when_none(),
        required("byteLength", &T::byte_length),
    };
};

namespace ombly::git::reads {

json::Value encode_patch_export(PatchExportResponse response) { return codec::encode(response); }

json::Value encode_patch_preview(PatchPreviewResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads

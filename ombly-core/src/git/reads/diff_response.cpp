#include "git/reads/diff_response.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::GitDiffRow> {
    using T = ombly::git::reads::GitDiffRow;
    static constexpr std::string_view name = "GitDiffRow";
    static constexpr auto fields = std::tuple{
        optional("oldLine", &T::old_line).null_when_none(),
        optional("newLine", &T::new_line).null_when_none(),
        optional("left", &T::left).null_when_none(),
        optional("right", &T::right).null_when_none(),
        required("kind", &T::kind),
        optional("hunkId", &T::hunk_id).null_when_none(),
        optional("isInvisibleChange", &T::is_invisible_change),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitDiffHunk> {
    using T = ombly::git::reads::GitDiffHunk;
    static constexpr std::string_view name = "GitDiffHunk";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("header", &T::header),
        required("patch", &T::patch),
        optional("contentPatch", &T::content_patch),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitDiffLine> {
    using T = ombly::git::reads::GitDiffLine;
    static constexpr std::string_view name = "GitDiffLine";
    static constexpr auto fields = std::tuple{
        required("lineType", &T::line_type),
        required("content", &T::content),
        optional("oldLine", &T::old_line).null_when_none(),
        optional("newLine", &T::new_line).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitDiffFile> {
    using T = ombly::git::reads::GitDiffFile;
    static constexpr std::string_view name = "GitDiffFile";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        optional("originalPath", &T::original_path).null_when_none(),
        required("status", &T::status),
        required("patch", &T::patch),
        required("rows", &T::rows),
        required("hunks", &T::hunks),
        required("lines", &T::lines),
        required("isBinary", &T::is_binary),
        required("hasLossyLineEndings", &T::has_lossy_line_endings),
        optional("additions", &T::additions).null_when_none(),
        optional("deletions", &T::deletions).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitDiffResponse> {
    using T = ombly::git::reads::GitDiffResponse;
    static constexpr std::string_view name = "GitDiffResponse";
    static constexpr auto fields = std::tuple{
        required("patch", &T::patch),
        required("rows", &T::rows),
        required("hunks", &T::hunks),
        required("hasDecodingLoss", &T::has_decoding_loss),
        optional("files", &T::files),
    };
};

namespace ombly::git::reads {

json::Value encode_git_diff_response(GitDiffResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads

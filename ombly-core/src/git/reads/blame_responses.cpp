#include "git/reads/blame_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::git::reads::GitBlameLine> {
    using T = ombly::git::reads::GitBlameLine;
    static constexpr std::string_view name = "GitBlameLine";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("commitHash", &T::commit_hash),
        required("authorName", &T::author_name),
        required("authorTime", &T::author_time),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitBlameResponse> {
    using T = ombly::git::reads::GitBlameResponse;
    static constexpr std::string_view name = "GitBlameResponse";
    static constexpr auto fields = std::tuple{required("lines", &T::lines)};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitUnmappedLine> {
    using T = ombly::git::reads::GitUnmappedLine;
    static constexpr std::string_view name = "GitUnmappedLine";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("kind", &T::kind),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitLineRange> {
    using T = ombly::git::reads::GitLineRange;
    static constexpr std::string_view name = "GitLineRange";
    static constexpr auto fields = std::tuple{
        required("oldStart", &T::old_start),
        required("oldEnd", &T::old_end),
        required("newStart", &T::new_start),
        required("newEnd", &T::new_end),
    };
};

template <>
struct ombly::codec::Enum<ombly::git::reads::GitLineHistoryCommitKind> {
    static constexpr std::array<std::string_view, 2> tokens = {"commit", "merge-first-parent"};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitLineHistoryCommit> {
    using T = ombly::git::reads::GitLineHistoryCommit;
    static constexpr std::string_view name = "GitLineHistoryCommit";
    static constexpr auto fields = std::tuple{
        required("hash", &T::hash),
        required("kind", &T::kind),
        required("authorName", &T::author_name),
        required("authorTime", &T::author_time),
        required("subject", &T::subject),
        required("pathAtCommit", &T::path_at_commit),
        optional("previousPath", &T::previous_path).null_when_none(),
        required("compareBase", &T::compare_base),
        required("relevantRanges", &T::relevant_ranges),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitLineHistoryResponse> {
    using T = ombly::git::reads::GitLineHistoryResponse;
    static constexpr std::string_view name = "GitLineHistoryResponse";
    static constexpr auto fields = std::tuple{
        required("baseCommit", &T::base_commit),
        required("unmappedLines", &T::unmapped_lines),
        required("commits", &T::commits),
        required("truncated", &T::truncated),
    };
};

namespace ombly::git::reads {

json::Value encode_git_blame_response(GitBlameResponse response) { return codec::encode(response); }

json::Value encode_git_line_history_response(GitLineHistoryResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads

#include "git/reads/history_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly::git::reads {
namespace {

struct GitHistoryCursorCloseResponse {
    bool closed = false;
};

}  // namespace
}  // namespace ombly::git::reads

template <>
struct ombly::codec::Record<ombly::git::reads::GitHistoryResponse> {
    using T = ombly::git::reads::GitHistoryResponse;
    static constexpr std::string_view name = "GitHistoryResponse";
    static constexpr auto fields = std::tuple{
        required("references", &T::references),
        required("recentReferences", &T::recent_references),
        required("commits", &T::commits),
        required("hasMore", &T::has_more),
        optional("userName", &T::user_name).null_when_none(),
        optional("userEmail", &T::user_email).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitHistoryPageResponse> {
    using T = ombly::git::reads::GitHistoryPageResponse;
    static constexpr std::string_view name = "GitHistoryPageResponse";
    static constexpr auto fields = std::tuple{
        required("commits", &T::commits),
        optional("nextCursor", &T::next_cursor),
        optional("nextOffset", &T::next_offset),
        required("hasMore", &T::has_more),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitHistoryCursorCloseResponse> {
    using T = ombly::git::reads::GitHistoryCursorCloseResponse;
    static constexpr std::string_view name = "GitHistoryCursorCloseResponse";
    static constexpr auto fields = std::tuple{required("closed", &T::closed)};
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitReferencesResponse> {
    using T = ombly::git::reads::GitReferencesResponse;
    static constexpr std::string_view name = "GitReferencesResponse";
    static constexpr auto fields = std::tuple{
        required("references", &T::references),
        required("recentReferences", &T::recent_references),
        optional("userName", &T::user_name).null_when_none(),
        optional("userEmail", &T::user_email).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitCommitResponse> {
    using T = ombly::git::reads::GitCommitResponse;
    static constexpr std::string_view name = "GitCommitResponse";
    static constexpr auto fields = std::tuple{
        required("commit", &T::commit),
        required("body", &T::body),
    };
};

namespace ombly::git::reads {

json::Value encode_git_history_response(GitHistoryResponse response) { return codec::encode(response); }

json::Value encode_git_history_page_response(GitHistoryPageResponse response) { return codec::encode(response); }

json::Value encode_git_history_cursor_close_response(bool closed) {
    return codec::encode(GitHistoryCursorCloseResponse{closed});
}

json::Value encode_git_references_response(GitReferencesResponse response) { return codec::encode(response); }

json::Value encode_git_commit_response(GitCommitResponse response) { return codec::encode(response); }

}  // namespace ombly::git::reads

// Records shared by the history-rewrite and rebase previews: the reasons that block a change,
// the commits concerned, and the expectation that the later write must send back unchanged.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly::git::reads {

struct HistoryActionReason {
    // A snake_case token such as "dirty_worktree".
    std::string code;
    std::string message;

    friend bool operator==(const HistoryActionReason&, const HistoryActionReason&) = default;
};

struct RewriteCommit {
    std::string hash;
    std::vector<std::string> parents;
    std::string message;

    friend bool operator==(const RewriteCommit&, const RewriteCommit&) = default;
};

// What the repository looked like when the preview was made.
struct GitHistoryRewriteExpectation {
    std::string branch;
    std::string head;
    std::string state_token;
    std::string operation;
    std::vector<std::string> revisions;

    friend bool operator==(const GitHistoryRewriteExpectation&, const GitHistoryRewriteExpectation&) = default;
};

}  // namespace ombly::git::reads

template <>
struct ombly::codec::Record<ombly::git::reads::HistoryActionReason> {
    using T = ombly::git::reads::HistoryActionReason;
    static constexpr std::string_view name = "HistoryActionReason";
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("message", &T::message),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::RewriteCommit> {
    using T = ombly::git::reads::RewriteCommit;
    static constexpr std::string_view name = "RewriteCommit";
    static constexpr auto fields = std::tuple{
        required("hash", &T::hash),
        required("parents", &T::parents),
        required("message", &T::message),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitHistoryRewriteExpectation> {
    using T = ombly::git::reads::GitHistoryRewriteExpectation;
    static constexpr std::string_view name = "GitHistoryRewriteExpectation";
    static constexpr auto fields = std::tuple{
        required("branch", &T::branch),
        required("head", &T::head),
        required("stateToken", &T::state_token),
        required("operation", &T::operation),
        required("revisions", &T::revisions),
    };
};

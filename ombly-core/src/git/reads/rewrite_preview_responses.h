// Previews of an interactive rebase and of a history rewrite. A change that is merely not
// allowed is an ordinary answer: `allowed` false with its blockers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/reads/rewrite_records.h"
#include "json/value.h"

namespace ombly::git::reads {

struct GitRebasePreviewResponse {
    bool allowed = false;
    std::vector<HistoryActionReason> blockers;
    std::optional<std::string> branch;
    std::optional<std::string> head;
    std::optional<std::string> base;
    std::vector<RewriteCommit> commits;
    std::optional<GitHistoryRewriteExpectation> expected_state;

    friend bool operator==(const GitRebasePreviewResponse&, const GitRebasePreviewResponse&) = default;
};

struct GitHistoryRewritePreviewResponse {
    std::string operation;
    bool allowed = false;
    std::vector<HistoryActionReason> blockers;
    std::optional<std::string> branch;
    std::optional<std::string> head;
    std::vector<RewriteCommit> selected_commits;
    std::vector<RewriteCommit> affected_commits;
    std::string suggested_message;
    std::optional<GitHistoryRewriteExpectation> expected_state;

    // Appends one reason why the rewrite cannot go ahead, after those already listed: the
    // preview's checks add theirs in the order they run, and nothing is merged, so a repeated
    // code is listed again. Keeping `allowed` in step is the preview builder's part.
    void add_blocker(std::string_view code, std::string_view message);

    friend bool operator==(const GitHistoryRewritePreviewResponse&, const GitHistoryRewritePreviewResponse&) = default;
};

json::Value encode_rebase_preview(GitRebasePreviewResponse response);
json::Value encode_history_rewrite_preview(GitHistoryRewritePreviewResponse response);

}  // namespace ombly::git::reads

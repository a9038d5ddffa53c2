// The answer of the pull request form's repository facts.
#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace ombly::git::reads {

struct PullRequestContext {
    std::optional<std::string> current_branch;
    std::optional<std::string> suggested_base_branch;
    std::optional<std::string> suggested_publish_branch;
    bool requires_publish = false;
    bool detached = false;
    bool has_uncommitted_changes = false;

    friend bool operator==(const PullRequestContext&, const PullRequestContext&) = default;
};

// One flat object; absent texts are written as null.
json::Value encode_git_pull_request_context(PullRequestContext context);

}  // namespace ombly::git::reads

// Values picked in the UI made safe for a Git command line: a plain reference text, a
// structured reference from a reference list, and the remote and branch of a remote-tracking
// reference.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

struct GitReferenceRequest {
    std::string full_name;
    std::string short_name;
    std::string kind;  // "local", "remote" or "tag"
};

// "Invalid Git reference" (`invalid_request`, no details).
CoreError invalid_reference_error();

// The trimmed text unless it is empty or holds NUL: "Missing or invalid Git <field>".
CoreResult<std::string> required_string_field(const std::optional<std::string>& value, std::string_view field);

// The trimmed reference; refused when it begins with '-' or holds white space.
CoreResult<std::string> required_reference_argument(const std::optional<std::string>& reference);

CoreResult<GitReferenceRequest> resolve_reference(const RequestContext& context, const std::string& repository,
                                                  const GitReferenceRequest& reference);

// The remotes of a remote listing that `branch` (without "refs/remotes/") begins with, then '/'.
std::vector<std::string> remotes_prefixing_branch(const std::vector<std::string_view>& lines, std::string_view branch);

// (remote, branch) of a full remote-tracking reference name, by the longest configured remote.
CoreResult<std::pair<std::string, std::string>> resolve_remote_for_branch(const RequestContext& context,
                                                                          const std::string& repository,
                                                                          std::string_view reference);

}  // namespace ombly::git::repository

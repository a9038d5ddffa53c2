// The `assignees` and `labels` members of a normalised pull request, which its writer adds to
// the object it is building.
#pragma once

#include <span>

#include "github/github_label.h"
#include "github/github_user.h"
#include "json/value.h"

namespace ombly::github {

// Sets `assignees` to one user object per assignee, in list order (`avatarUrl` null when the
// user has none).
void serialize_github_assignees(json::Object& pull_request, std::span<const GitHubUser> assignees);

// Sets `labels` to one object per label, in list order, each with `name` and `color` (null when
// the label has no colour; the key is always written).
void serialize_github_labels(json::Object& pull_request, std::span<const GitHubLabel> labels);

}  // namespace ombly::github

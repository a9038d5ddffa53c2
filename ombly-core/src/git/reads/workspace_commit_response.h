// The answers of the multi-repository commit: a prepared session with the questions the user
// must answer, and the bare session after each step.
#pragma once

#include <vector>

#include "git/reads/workspace_commit_session.h"
#include "json/value.h"

namespace ombly::git::reads::workspace_commit {

struct WorkspaceCommitResponse {
    Session session;
    bool review_changed = false;
    bool requires_confirmation = false;
    std::vector<PushTargetQuestion> push_target_questions;
    friend bool operator==(const WorkspaceCommitResponse&, const WorkspaceCommitResponse&) = default;
};

}  // namespace ombly::git::reads::workspace_commit

namespace ombly::git::reads {

json::Value encode_workspace_commit_response(git::reads::workspace_commit::WorkspaceCommitResponse response);
// The step answers the session alone, with nothing around it.
json::Value encode_workspace_commit_response_value(git::reads::workspace_commit::Session session);

}  // namespace ombly::git::reads

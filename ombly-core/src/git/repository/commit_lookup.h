// One commit for the commit details view: its history fields with the message body, and the
// files it changed with their name-status codes.
#pragma once

#include <string_view>
#include <vector>

#include "git/reads/repository_listing_responses.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

// One entry per line with at least two TAB-separated fields and a non-empty last field.
std::vector<git::reads::GitChangedFile> parse_name_status(std::string_view text);

CoreResult<json::Value> serve_commit(CommandCall& call);
CoreResult<json::Value> serve_commit_files(CommandCall& call);

}  // namespace ombly::git::repository

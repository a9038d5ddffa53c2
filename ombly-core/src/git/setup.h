// Repository setup: whether a folder is a repository, its branch and the identity Git uses;
// creating a repository; saving the identity for the repository or the user.
#pragma once

#include "git/wire/setup.h"
#include "protocol/core_error.h"
#include "runtime/command_call.h"

namespace ombly::git {

CoreResult<git::wire::GitSetupState> repository_setup(const RequestContext& context, const git::wire::GitSetupRequest& request);
CoreResult<git::wire::GitSetupState> initialize(const RequestContext& context, const git::wire::GitSetupRequest& request);
CoreResult<git::wire::GitSetupState> configure_identity(const RequestContext& context, const git::wire::GitConfigureIdentityRequest& request);

// Trimmed non-empty, at most 1024 bytes, no control characters, no angle brackets.
bool is_valid_identity(std::string_view value);

CoreResult<json::Value> serve_repository_setup(CommandCall& call);
CoreResult<json::Value> serve_initialize(CommandCall& call);
CoreResult<json::Value> serve_configure_identity(CommandCall& call);

}  // namespace ombly::git

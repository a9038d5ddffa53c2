// Handlers of the Git execution commands.
#pragma once

#include "runtime/command_call.h"

namespace ombly::git {

// {"accepted": bool}: whether the answer (or cancellation) reached a waiting party.
CoreResult<json::Value> serve_git_auth_respond(CommandCall& call);
CoreResult<json::Value> serve_remote_auth_respond(CommandCall& call);
// {"executable": text or null, "version": text or null}.
CoreResult<json::Value> serve_git_executable(CommandCall& call);
// The same reply without a command: the Git executable of the thread's policy and its version.
CoreResult<json::Value> git_version(const RequestContext& context);

}  // namespace ombly::git

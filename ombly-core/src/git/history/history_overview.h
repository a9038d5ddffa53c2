// The first view of a history: the references and the first page of commits in one answer,
// without keeping a session open.
#pragma once

#include "runtime/command_call.h"

namespace ombly::git::history {

CoreResult<json::Value> serve_history(CommandCall& call);

}  // namespace ombly::git::history

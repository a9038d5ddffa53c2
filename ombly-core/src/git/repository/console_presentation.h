// The presentation of recorded Git invocations for the Git console: pure work on the request,
// bounded by fixed limits on its size.
#pragma once

#include <string_view>
#include <vector>

#include "git/reads/console_presentation.h"
#include "git/wire/read_console_records.h"
#include "runtime/command_call.h"

namespace ombly::git::repository {

CoreResult<git::reads::console::ConsolePresentation> console_presentation(const git::wire::GitConsoleSnapshot& snapshot);

// Shown bare when made only of ASCII letters, digits and "_@%+=:,./-"; else single-quoted.
std::string quote_argument(std::string_view argument);
bool is_progress_line(std::string_view text);

CoreResult<json::Value> serve_console_presentation(CommandCall& call);

}  // namespace ombly::git::repository

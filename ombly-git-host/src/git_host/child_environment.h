// The environment that makes a local Git child machine-readable and non-interactive, with the
// run's temporary configuration handed over through GIT_CONFIG_COUNT after the entries this
// process itself inherited.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/process/command.h"
#include "platform/process/io_error.h"

namespace ombly::git_host {

using ConfigPairs = std::vector<std::pair<std::string, std::string>>;

// Adds GIT_CONFIG_KEY_n / GIT_CONFIG_VALUE_n for each pair (n counted on from the inherited
// GIT_CONFIG_COUNT), GIT_CONFIG_COUNT, GIT_PAGER "cat", LC_ALL "C" and GIT_TERMINAL_PROMPT "0".
// A malformed inherited count fails with "Invalid inherited Git configuration count" and
// leaves the command untouched.
platform::IoStatus child_environment(platform::Command& command, const ConfigPairs& config);

// The inherited count rule on its own: absent is 0; else an optional "+" and digits, at most
// 4096.
platform::IoResult<unsigned> parse_inherited_config_count(const char* value);

}  // namespace ombly::git_host

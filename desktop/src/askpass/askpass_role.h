// The first decision of start-up: is this process Git's or ssh's askpass helper?
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ombly::desktop {

// The prompt when the process is an askpass helper, nothing otherwise. `arguments` holds the
// program path first; `mode` is "OMBLY_GIT_ASKPASS_MODE" when it is set.
std::optional<std::string> askpass_prompt(const std::vector<std::string>& arguments, const char* mode);

// Asks the running IDE for the answer to `prompt` and prints it with a closing newline.
// Answers 0 when the answer was written, 1 on any failure (nothing written then).
int run_askpass_helper(const std::string& prompt);

}  // namespace ombly::desktop

// Starting this program's own executable anew in place of the running image.
#pragma once

#include <string>
#include <vector>

namespace ombly::platform::system {

// Replaces the running program with a fresh start of its own executable with `arguments`
// (the first one being the program name). Answers only when that fails, with the system's
// text for the failure.
std::string restart_current_program(const std::vector<std::string>& arguments);

}  // namespace ombly::platform::system

// The program's environment variables, as later children inherit them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombly::platform::system {

// The names of the variables set now whose names begin with `prefix`.
std::vector<std::string> environment_names_with_prefix(std::string_view prefix);

// Removes the variable; a name that is not set is no failure. Not safe while other threads
// read the environment: call it before any start.
void unset_environment_variable(const std::string& name);

}  // namespace ombly::platform::system

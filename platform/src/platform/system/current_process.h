// This program as the system knows it: its process id and executable file, and starting its own executable anew
// in place of the running image.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombly::platform::system {

std::uint32_t current_process_id();

// The absolute path of this program's executable file; none when the system does not say.
std::optional<std::string> current_executable_path();

// Replaces the running program with a fresh start of its own executable with `arguments`
// (the first one being the program name). Answers only when that fails, with the system's
// text for the failure.
std::string restart_current_program(const std::vector<std::string>& arguments);

}  // namespace ombly::platform::system

// Facts about the running program itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/process/io_error.h"

namespace ombly::platform::system {

// The operating system's number for this process, as used in unique scratch names.
std::uint32_t current_process_id();

// The operating system's number for the user this process runs as (as in per-user folder names).
std::uint32_t current_user_id();

// True when the process runs with the privileges that pass every file permission check (as
// the administrator does), so that a refusal by permission bits cannot be observed.
bool is_privileged();

// The absolute path of the running executable.
IoResult<std::string> current_executable_path();

// Writes all of `bytes` to the program's standard output.
IoStatus write_standard_output(std::string_view bytes);

// Fills `bytes` from the system's cryptographic random source (waiting for it to be seeded).
IoStatus fill_random(std::span<unsigned char> bytes);

}  // namespace ombly::platform::system

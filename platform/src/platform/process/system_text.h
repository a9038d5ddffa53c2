// Where a text becomes a C string for the operating system: a path handed to open, stat,
// realpath, opendir and the like, or a child's program, argument, working directory or
// environment entry. The system reads such a string only up to its first NUL byte, so a text
// that holds one would silently name a shorter path or run a shorter argument. This is the one
// check that refuses such texts; every platform function that hands a path or an argument to
// the system goes through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/process/io_error.h"

namespace ombly::platform {

enum class SystemTextRole : std::uint8_t { Path, Argument, Environment };

// The text's C string; InvalidInput ("Path contains a NUL byte", "Process argument contains a
// NUL byte", "Environment entry contains a NUL byte") when the text holds a NUL byte.
IoResult<const char*> system_text(const std::string& text, SystemTextRole role = SystemTextRole::Path);

// The same check without a C string, for texts that the system takes by other means (a
// std::filesystem call, a library that takes a file name).
IoStatus check_system_text(std::string_view text, SystemTextRole role = SystemTextRole::Path);

// Whether `error` is this check's refusal.
bool is_nul_refusal(const IoError& error);

}  // namespace ombly::platform

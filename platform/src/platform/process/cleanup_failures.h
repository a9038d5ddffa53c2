// Clean-up failures of the process helpers (a kill that failed, an input file that could not
// be removed) are never returned to callers; they go to a set-once reporter that the host
// program installs at start-up. Until then they are only counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/process/io_error.h"

namespace ombly::platform {

// Every field is a text; the fields keep their order.
using CleanupFields = std::vector<std::pair<std::string, std::string>>;
using CleanupReporter = void (*)(std::string_view event, const CleanupFields& fields);

// Fills the slot once; answers whether this call filled it.
bool set_cleanup_reporter(CleanupReporter reporter);
std::uint64_t dropped_cleanup_events();

// Reports `event` with the fields stage, error, error_code (the kind's name), error_domain "io".
void emit_helper_failure(std::string_view event, std::string_view stage, std::string_view error_text,
                         const IoError& error);

// The owned-process clean-up event: "vcs.host.cleanup_failed", "Helper operation failed".
void emit_cleanup_failure(std::string_view stage, const IoError& error);

}  // namespace ombly::platform

// The diagnostics events of the history reads: failures met while finishing, releasing or
// reading a history session are returned to nobody and are recorded here instead.
#pragma once

#include <string_view>

#include "protocol/core_error.h"

namespace ombly::git::history {

// An event with `stage`, `error` "Core recovery failed", `error_code` and `error_domain`.
void report_recovery_failure(std::string_view event, std::string_view stage, std::string_view error_code,
                             std::string_view error_domain);

// The same event with the core error code's token and the domain "core".
void report_core_error(std::string_view event, std::string_view stage, CoreErrorCode code);

}  // namespace ombly::git::history

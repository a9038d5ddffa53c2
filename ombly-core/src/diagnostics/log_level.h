// The four levels of diagnostics records, ordered by severity.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ombly::diagnostics {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// "DEBUG", "INFO", "WARN", "ERROR".
std::string_view level_name(LogLevel level);
// The exact upper-case name as written in a record line.
std::optional<LogLevel> level_from_record_text(std::string_view text);
// Lenient, for queries and records that may lack a level: TRACE/DEBUG, WARN/WARNING,
// ERROR/FATAL in any ASCII case; everything else is INFO.
LogLevel level_from_text(std::string_view text);

}  // namespace ombly::diagnostics

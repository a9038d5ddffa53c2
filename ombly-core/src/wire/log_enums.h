// Tokens of the structured diagnostics log (levels, filter terms, record formats) and of the
// role of a language-server or provider process. Levels are the one upper-case table.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class LogLevel : std::uint8_t { Debug, Info, Warn, Error };
enum class FilterTermKind : std::uint8_t { LevelAtLeast, Level, Op, Event, Channel, Regex, Field, Text };
enum class LogRecordsFormat : std::uint8_t { Json, Markdown };
enum class EngineLogRole : std::uint8_t { LanguageServer, Vcs, Build, Toolchain, Backend };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::LogLevel, "DEBUG", "INFO", "WARN", "ERROR");
OMBLY_ENUM_TOKENS(ombly::FilterTermKind, "level_at_least", "level", "op", "event", "channel", "regex", "field", "text");
OMBLY_ENUM_TOKENS(ombly::LogRecordsFormat, "json", "markdown");
OMBLY_ENUM_TOKENS(ombly::EngineLogRole, "language_server", "vcs", "build", "toolchain", "backend");

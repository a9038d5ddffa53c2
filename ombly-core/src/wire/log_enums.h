// Tokens of the role of a language-server or provider process whose output goes to the engine
// logs. The log levels, filter terms and record formats belong to the diagnostics log
// (diagnostics/log_level.h, diagnostics/filter.h, diagnostics/format.h; their tokens are in
// diagnostics/event_codec.h).
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class EngineLogRole : std::uint8_t { LanguageServer, Vcs, Build, Toolchain, Backend };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::EngineLogRole, "language_server", "vcs", "build", "toolchain", "backend");

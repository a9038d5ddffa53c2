// TODO: use the shared record. The log level and engine role token tables belong with the
// core's shared enumerations; until they land these stand-ins carry the same tokens so that
// session events can be written. Swap `pending::LogLevel` and `pending::EngineLogRole` for
// the shared ones and delete this file.
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

namespace ombly::pending {

enum class LogLevel { Debug, Info, Warn, Error };

enum class EngineLogRole { LanguageServer, Vcs, Build, Toolchain, Backend };

}  // namespace ombly::pending

template <>
struct ombly::codec::Enum<ombly::pending::LogLevel> {
    static constexpr std::array<std::string_view, 4> tokens = {"DEBUG", "INFO", "WARN", "ERROR"};
};

template <>
struct ombly::codec::Enum<ombly::pending::EngineLogRole> {
    static constexpr std::array<std::string_view, 5> tokens = {"language_server", "vcs", "build", "toolchain",
                                                               "backend"};
};

// Tokens of the settings and editor payloads (proxy policy, line edits) and of the
// version-control provider markers of plugins.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class ProxyPolicyMode : std::uint8_t { System, Direct, Custom };
enum class ProxyType : std::uint8_t { Http, Socks5 };
enum class LineEditOperation : std::uint8_t {
    ToggleLineComment,
    DuplicateLine,
    DeleteLine,
    MoveLineUp,
    MoveLineDown,
    CopyLineUp,
    CopyLineDown,
};
enum class VcsMarkerType : std::uint8_t { Directory, File };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::ProxyPolicyMode, "system", "direct", "custom");
OMBLY_ENUM_TOKENS(ombly::ProxyType, "http", "socks5");
OMBLY_ENUM_TOKENS(ombly::LineEditOperation, "toggleLineComment", "duplicateLine", "deleteLine", "moveLineUp",
                  "moveLineDown", "copyLineUp", "copyLineDown");
OMBLY_ENUM_TOKENS(ombly::VcsMarkerType, "directory", "file");

// Tokens of the remote host's answers: capabilities, file kinds (wire/file_kind.h), watch
// changes and the source of a resolved login environment. The host sends exactly these spellings.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"
#include "wire/file_kind.h"

namespace ombly {

enum class HostOs : std::uint8_t { Linux, Macos };
enum class HostFeature : std::uint8_t {
    Filesystem,
    Upload,
    RunDirectories,
    Walk,
    Watch,
    Process,
    Terminal,
    Environment,
    Tunnel,
    Persistence,
};
enum class OrphanProtection : std::uint8_t { ParentDeathSignal, ServerShutdown };
enum class WatchBackend : std::uint8_t { Inotify, Fsevents };
enum class FileChangeKind : std::uint8_t { Created, Modified, Deleted };
enum class LoginEnvironmentSource : std::uint8_t { InteractiveLoginShell, LoginShell, Server };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::HostOs, "linux", "macos");
OMBLY_ENUM_TOKENS(ombly::HostFeature, "filesystem", "upload", "runDirectories", "walk", "watch", "process", "terminal",
                  "environment", "tunnel", "persistence");
OMBLY_ENUM_TOKENS(ombly::OrphanProtection, "parentDeathSignal", "serverShutdown");
OMBLY_ENUM_TOKENS(ombly::WatchBackend, "inotify", "fsevents");
OMBLY_ENUM_TOKENS(ombly::FileChangeKind, "created", "modified", "deleted");
OMBLY_ENUM_TOKENS(ombly::LoginEnvironmentSource, "interactiveLoginShell", "loginShell", "server");

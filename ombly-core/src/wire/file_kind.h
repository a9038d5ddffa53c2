// The kind of a file-system entry, as the workspace file layer reports it for local and remote
// files and as the remote host answers it; for a symbolic link also the kind of its target.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class FileKind : std::uint8_t { File, Directory, Symlink, Other };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::FileKind, "file", "directory", "symlink", "other");

// TODO: use the shared record. The remote host's file kinds and change kinds are shared token
// tables; until they land these stand-ins carry the same tokens. Swap `pending::FileKind`
// and `pending::FileChangeKind` for the shared ones and delete this file.
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

namespace ombly::pending {

enum class FileKind { File, Directory, Symlink, Other };

enum class FileChangeKind { Created, Modified, Deleted };

}  // namespace ombly::pending

template <>
struct ombly::codec::Enum<ombly::pending::FileKind> {
    static constexpr std::array<std::string_view, 4> tokens = {"file", "directory", "symlink", "other"};
};

template <>
struct ombly::codec::Enum<ombly::pending::FileChangeKind> {
    static constexpr std::array<std::string_view, 3> tokens = {"created", "modified", "deleted"};
};

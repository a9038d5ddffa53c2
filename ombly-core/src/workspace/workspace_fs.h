// The one file layer through which the core touches workspace files. Every operation takes
// local paths; when the request works in a remote workspace it is carried out on the remote
// host instead (with the host's read and write limits).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/file_kind.h"
#include "runtime/request_context.h"
#include "workspace/io_error.h"

namespace ombly::workspace_fs {

using ombly::FileKind;

struct WorkspaceMetadata {
    std::uint64_t size = 0;
    std::optional<std::chrono::system_clock::time_point> modified;
    std::uint32_t mode = 0;  // the host's permission bits; 0 for local files
    FileKind kind = FileKind::File;
};

struct WorkspaceDirEntry {
    std::string path;  // the listed directory joined with the entry's name
    FileKind kind = FileKind::File;  // of the entry itself, links not followed
};

inline constexpr std::uint64_t kRemoteReadLimit = 33'554'432;
inline constexpr std::uint64_t kRemoteWriteLimit = 8'388'608;
inline constexpr std::uint64_t kNoLimit = ~std::uint64_t{0} - 1;

platform::IoResult<WorkspaceMetadata> metadata(const RequestContext& context, const std::string& path);          // links followed
platform::IoResult<WorkspaceMetadata> symlink_metadata(const RequestContext& context, const std::string& path);  // the link
platform::IoResult<bool> try_exists(const RequestContext& context, const std::string& path);
platform::IoResult<bool> is_dir(const RequestContext& context, const std::string& path);
platform::IoResult<bool> is_file(const RequestContext& context, const std::string& path);
platform::IoResult<std::string> canonicalize(const RequestContext& context, const std::string& path);
// The whole file. Locally at most `limit` + 1 bytes are read, so a caller with a limit sees
// a file past it without reading it all; FIFOs and devices are refused, never opened.
platform::IoResult<std::string> read(const RequestContext& context, const std::string& path, std::uint64_t limit = kNoLimit);
platform::IoResult<std::string> read_to_string(const RequestContext& context, const std::string& path);
// Replaces the file atomically (staged beside it, then renamed over it).
platform::IoStatus write(const RequestContext& context, const std::string& path, std::string_view bytes);
platform::IoStatus rename(const RequestContext& context, const std::string& from, const std::string& to);
platform::IoResult<std::uint64_t> copy(const RequestContext& context, const std::string& from, const std::string& to);
platform::IoStatus remove_dir_all(const RequestContext& context, const std::string& path);
// One element per entry; an entry that cannot be examined is an error element.
platform::IoResult<std::vector<platform::IoResult<WorkspaceDirEntry>>> read_dir(const RequestContext& context, const std::string& path);
platform::IoStatus create_dir(const RequestContext& context, const std::string& path, bool recursive, bool owner_only);
inline platform::IoStatus create_dir(const RequestContext& context, const std::string& path) {
    return create_dir(context, path, false, false);
}

}  // namespace ombly::workspace_fs

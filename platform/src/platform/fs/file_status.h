// What a path names, in terms that every file system can answer: its kind, size, time of
// last change and identity. The checked path entry points stand behind these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/process/io_error.h"

namespace ombly::platform::fs {

enum class FileKind : std::uint8_t { File, Directory, Symlink, Other };

// The file system's own name for one file: the same object under any path has the same
// identity, for as long as the object exists.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    // Last change of the contents, in milliseconds since the Unix epoch.
    std::int64_t modified_ms = 0;
    FileIdentity identity;

    bool is_file() const { return kind == FileKind::File; }
    bool is_directory() const { return kind == FileKind::Directory; }
    bool is_symlink() const { return kind == FileKind::Symlink; }
};

// What `path` names, links followed.
IoResult<FileStatus> file_status(const std::string& path);
// The path itself: a final link is described, not followed.
IoResult<FileStatus> link_file_status(const std::string& path);

}  // namespace ombly::platform::fs

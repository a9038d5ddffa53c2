// What the system knows of a file, in terms that name no system: its type, permission bits,
// size, identity and modification time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/process/io_error.h"

namespace ombly::platform::files {

enum class FileType : std::uint8_t { File, Directory, Symlink, Other };

// The file system's own name for one file: the same file under any path has the same
// identity, for as long as the file exists.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    FileType type = FileType::Other;
    std::uint32_t permissions = 0;  // the permission bits, 07777 at most
    std::uint64_t size = 0;
    std::uint64_t device = 0;  // device and inode together name the file itself
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;  // last modification, in nanoseconds since 1970
    std::uint64_t links = 0;       // the number of names the file has
    std::uint32_t owner = 0;       // the owning user and group
    std::uint32_t group = 0;

    bool is_file() const { return type == FileType::File; }
    bool is_directory() const { return type == FileType::Directory; }
    bool is_symlink() const { return type == FileType::Symlink; }
    FileIdentity identity() const { return {device, inode}; }
    bool same_file(const FileStatus& other) const { return identity() == other.identity(); }
    // The modification time in whole milliseconds since 1970, rounded down (also before 1970).
    std::int64_t modified_ms() const {
        constexpr std::int64_t kPerMs = 1'000'000;
        return modified_ns / kPerMs - (modified_ns % kPerMs < 0 ? 1 : 0);
    }
};

// Links followed.
IoResult<FileStatus> file_status(const std::string& path);
// The link itself when `path` names one.
IoResult<FileStatus> link_status(const std::string& path);
// `name` in the open folder `directory`; a final link is followed only when `follow_links`.
IoResult<FileStatus> file_status_at(int directory, const std::string& name, bool follow_links);
// The file that the descriptor holds.
IoResult<FileStatus> descriptor_status(int fd);

// Whether this process (with its effective user) may write `name` in the folder `directory`,
// links followed; the failure says why not.
IoStatus check_writable_at(int directory, const std::string& name);

// Gives the open file another owner and group (only a privileged process may: PermissionDenied
// otherwise) or other permission bits.
IoStatus set_owner(int fd, std::uint32_t owner, std::uint32_t group);
IoStatus set_permissions(int fd, std::uint32_t permissions);

// True when this process may run what `path` names (after links).
bool can_execute(const std::string& path);
// True when `path` names (after links) a regular file that this process may run.
bool is_executable_file(const std::string& path);

}  // namespace ombly::platform::files

// The system calls that take a path, with the path as a string: each passes the one NUL check
// (platform/process/system_text.h) before the text reaches the system, and answers the
// system's failure as an I/O error (its errno in `os_code`). Code outside the platform layer
// hands paths to the system only through these and the platform's higher-level helpers.
#pragma once

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <string>

#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

// open(2); O_CLOEXEC is always added.
IoResult<UniqueFd> open_path(const std::string& path, int flags, mode_t mode = 0);
// openat(2) of `name` in the folder `directory`; O_CLOEXEC is always added.
IoResult<UniqueFd> open_at(int directory, const std::string& name, int flags, mode_t mode = 0);

// stat(2) (links followed) and lstat(2) (the link itself).
IoResult<struct stat> status_of(const std::string& path);
IoResult<struct stat> link_status_of(const std::string& path);
// fstatat(2) of `name` in the folder `directory`; `flags` as for fstatat (AT_SYMLINK_NOFOLLOW).
IoResult<struct stat> status_at(int directory, const std::string& name, int flags);

// The absolute path with every link resolved (realpath(3)).
IoResult<std::string> real_path(const std::string& path);
// The text of the link at `path` (readlink(2)), whatever its length.
IoResult<std::string> read_link(const std::string& path);

IoStatus make_directory(const std::string& path, mode_t mode);
IoStatus make_directory_at(int directory, const std::string& name, mode_t mode);
// rename(2): replaces an existing target.
IoStatus rename_path(const std::string& from, const std::string& to);
// renameat2(2) between two folders; `flags` as for renameat2 (RENAME_NOREPLACE, RENAME_EXCHANGE).
IoStatus rename_at(int from_directory, const std::string& from, int to_directory, const std::string& to,
                   unsigned flags = 0);
// linkat(2): a second name for the file, in `to_directory`.
IoStatus link_at(int from_directory, const std::string& from, int to_directory, const std::string& to, int flags = 0);
// unlink(2), unlinkat(2) (`flags` AT_REMOVEDIR for a folder) and rmdir(2).
IoStatus remove_file(const std::string& path);
IoStatus remove_at(int directory, const std::string& name, int flags = 0);
IoStatus remove_directory(const std::string& path);
// access(2) and faccessat(2): `mode` F_OK, R_OK, W_OK, X_OK.
IoStatus check_access(const std::string& path, int mode);
IoStatus check_access_at(int directory, const std::string& name, int mode, int flags);
IoStatus change_mode(const std::string& path, mode_t mode);
// statvfs(3): the file system that holds `path`.
IoResult<struct statvfs> volume_status_of(const std::string& path);

}  // namespace ombly::platform::files

#include "platform/files/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/path_calls.h"

namespace ombly::platform::files {

namespace {

FileType type_of(mode_t mode) {
    if (S_ISREG(mode)) return FileType::File;
    if (S_ISDIR(mode)) return FileType::Directory;
    if (S_ISLNK(mode)) return FileType::Symlink;
    return FileType::Other;
}

FileStatus from_posix(const struct stat& info) {
    FileStatus out;
    out.type = type_of(info.st_mode);
    out.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.device = static_cast<std::uint64_t>(info.st_dev);
    out.inode = static_cast<std::uint64_t>(info.st_ino);
    out.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    out.links = static_cast<std::uint64_t>(info.st_nlink);
    out.owner = static_cast<std::uint32_t>(info.st_uid);
    out.group = static_cast<std::uint32_t>(info.st_gid);
    return out;
}

IoResult<FileStatus> converted(const IoResult<struct stat>& status) {
    if (!status) return fail(status.error());
    return from_posix(*status);
}

}  // namespace

IoResult<FileStatus> file_status(const std::string& path) { return converted(status_of(path)); }

IoResult<FileStatus> link_status(const std::string& path) { return converted(link_status_of(path)); }

IoResult<FileStatus> file_status_at(int directory, const std::string& name, bool follow_links) {
    return converted(status_at(directory, name, follow_links ? 0 : AT_SYMLINK_NOFOLLOW));
}

IoResult<FileStatus> descriptor_status(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(last_io_error());
    return from_posix(info);
}

IoStatus check_writable_at(int directory, const std::string& name) {
    return check_access_at(directory, name, W_OK, AT_EACCESS);
}

IoStatus set_owner(int fd, std::uint32_t owner, std::uint32_t group) {
    if (::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0) return fail(last_io_error());
    return Ok{};
}

IoStatus set_permissions(int fd, std::uint32_t permissions) {
    if (::fchmod(fd, static_cast<mode_t>(permissions & 07777)) != 0) return fail(last_io_error());
    return Ok{};
}

bool can_execute(const std::string& path) { return check_access(path, X_OK).ok(); }

bool is_executable_file(const std::string& path) {
    const auto info = status_of(path);
    return info && S_ISREG(info->st_mode) && can_execute(path);
}

}  // namespace ombly::platform::files

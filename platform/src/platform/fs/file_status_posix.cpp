#include <sys/stat.h>

#include "platform/fs/file_status.h"
#include "platform/fs/file_status_posix.h"
#include "platform/fs/path_calls.h"

namespace ombly::platform::fs {

FileStatus file_status_from(const struct stat& info) {
    FileStatus out;
    if (S_ISREG(info.st_mode)) out.kind = FileKind::File;
    else if (S_ISDIR(info.st_mode)) out.kind = FileKind::Directory;
    else if (S_ISLNK(info.st_mode)) out.kind = FileKind::Symlink;
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.modified_ms = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    out.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return out;
}

IoResult<FileStatus> file_status(const std::string& path) {
    auto info = status_of(path);
    if (!info) return fail(std::move(info).error());
    return file_status_from(*info);
}

IoResult<FileStatus> link_file_status(const std::string& path) {
    auto info = link_status_of(path);
    if (!info) return fail(std::move(info).error());
    return file_status_from(*info);
}

}  // namespace ombly::platform::fs

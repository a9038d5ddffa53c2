#include "platform/files/write_through_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/path_calls.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

namespace {

Status<int> rename_no_replace(const std::string& source, const std::string& target) {
    if (auto moved = files::rename_at(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE); !moved)
        return fail(error_number(moved.error()));
    return Ok{};
}

Status<int> sync_path(const std::string& path, int flags) {
    auto fd = files::open_path(path, O_RDONLY | flags);
    if (!fd) return fail(error_number(fd.error()));
    if (::fsync(fd->get()) != 0) return fail(errno);
    return Ok{};
}

// Only files and folders carry bytes worth flushing; a link or socket is moved as it is.
// The bytes are flushed before the rename, so the new name never points at bytes still in
// flight and a failure here leaves everything where it was.
Status<int> flush_entry(const std::string& path) {
    auto info = files::link_status_of(path);
    if (!info) return fail(error_number(info.error()));
    if (!S_ISREG(info->st_mode) && !S_ISDIR(info->st_mode)) return Ok{};
    return sync_path(path, O_NOFOLLOW | O_NONBLOCK);
}

std::string folder_of(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

Status<int> move_file_write_through(const std::string& source, const std::string& target) {
    if (auto flushed = flush_entry(source); !flushed) return flushed;
    if (auto moved = rename_no_replace(source, target); !moved) return moved;
    const std::string target_folder = folder_of(target);
    if (auto synced = sync_path(target_folder, O_DIRECTORY); !synced) return synced;
    const std::string source_folder = folder_of(source);
    if (source_folder != target_folder) return sync_path(source_folder, O_DIRECTORY);
    return Ok{};
}

}  // namespace ombly::platform::files

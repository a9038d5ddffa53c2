#include "git/repository/file_reads.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/fs/beneath.h"
#include "platform/fs/path_calls.h"

namespace ombly::git::repository {

platform::IoResult<EntryKind> entry_kind(const std::string& path) {
    const auto info = platform::fs::status_of(path);
    if (!info) {
        if (info.error().os_code == ENOTDIR) return fail(platform::io_error_from_errno(ENOENT));
        return fail(info.error());
    }
    if (S_ISREG(info->st_mode)) return EntryKind::File;
    if (S_ISDIR(info->st_mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

platform::IoResult<bool> entry_exists(const std::string& path) {
    auto kind = entry_kind(path);
    if (kind) return true;
    if (kind.error().kind == platform::IoErrorKind::NotFound) return false;
    return fail(std::move(kind).error());
}

platform::IoResult<std::string> read_file(const std::string& path, std::uint64_t limit) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the read then refuses it.
    auto fd = platform::fs::open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!fd) return fail(std::move(fd).error());
    auto content = platform::fs::read_regular(fd->get(), limit);
    if (!content) return fail(platform::io_error_from_errno(content.error()));
    return std::move(content).value();
}

std::string join_path(const std::string& directory, std::string_view name) {
    if (directory.empty() || directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

}  // namespace ombly::git::repository

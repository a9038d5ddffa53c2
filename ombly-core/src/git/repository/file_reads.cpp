#include "git/repository/file_reads.h"

#include <cerrno>

#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"

namespace ombly::git::repository {

platform::IoResult<EntryKind> entry_kind(const std::string& path) {
    const auto info = platform::files::file_status(path);
    if (!info) {
        if (info.error().os_code == ENOTDIR) return fail(platform::io_error_from_errno(ENOENT));
        return fail(info.error());
    }
    if (info->is_file()) return EntryKind::File;
    if (info->is_directory()) return EntryKind::Directory;
    return EntryKind::Other;
}

platform::IoResult<bool> entry_exists(const std::string& path) {
    auto kind = entry_kind(path);
    if (kind) return true;
    if (kind.error().kind == platform::IoErrorKind::NotFound) return false;
    return fail(std::move(kind).error());
}

platform::IoResult<std::string> read_file(const std::string& path, std::uint64_t limit) {
    // Opening a FIFO must not wait for a writer; the read then refuses it.
    auto fd = platform::files::open_for_reading(path);
    if (!fd) return fail(std::move(fd).error());
    auto content = platform::files::read_regular(fd->get(), limit);
    if (!content) return fail(platform::io_error_from_errno(content.error()));
    return std::move(content).value();
}

std::string join_path(const std::string& directory, std::string_view name) {
    if (directory.empty() || directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

}  // namespace ombly::git::repository

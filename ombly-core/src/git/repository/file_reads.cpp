#include "git/repository/file_reads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/process/unique_fd.h"

namespace ombly::git {

platform::IoResult<EntryKind> entry_kind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(platform::io_error_from_errno(errno == ENOTDIR ? ENOENT : errno));
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

platform::IoResult<bool> entry_exists(const std::string& path) {
    auto kind = entry_kind(path);
    if (kind) return true;
    if (kind.error().kind == platform::IoErrorKind::NotFound) return false;
    return fail(std::move(kind).error());
}

platform::IoResult<std::string> read_file(const std::string& path) {
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return fail(platform::io_error_from_errno(errno));
    std::string content;
    std::array<char, 8192> buffer{};
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(platform::io_error_from_errno(errno));
        }
        if (n == 0) return content;
        content.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

std::string join_path(const std::string& directory, std::string_view name) {
    if (directory.empty() || directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

}  // namespace ombly::git

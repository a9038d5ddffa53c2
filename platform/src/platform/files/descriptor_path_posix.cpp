#include "platform/files/descriptor_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ombly::platform::files {

Result<std::string, int> path_of_descriptor(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length < 0) return fail(errno);
    if (static_cast<std::size_t>(length) >= path.size()) return fail(ENAMETOOLONG);
    path.resize(static_cast<std::size_t>(length));
    // Pipes and sockets have no path; an object removed while open reads "<old> (deleted)",
    // a name it no longer has.
    if (!path.starts_with('/')) return fail(EINVAL);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(errno);
    if (info.st_nlink == 0) return fail(ENOENT);
    return path;
}

}  // namespace ombly::platform::files

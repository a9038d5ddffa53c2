#include "shell/project_directory_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ombly::desktop {

ProjectDirectoryIdentity::ProjectDirectoryIdentity(ProjectDirectoryIdentity&& other) noexcept
    : device_(other.device_), inode_(other.inode_), fd_(std::exchange(other.fd_, -1)) {}

ProjectDirectoryIdentity& ProjectDirectoryIdentity::operator=(ProjectDirectoryIdentity&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        device_ = other.device_;
        inode_ = other.inode_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ProjectDirectoryIdentity::~ProjectDirectoryIdentity() {
    if (fd_ >= 0) ::close(fd_);
}

Result<ProjectDirectoryIdentity, std::string> identify_project_directory(const std::string& path) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return fail(std::string("Project directory is unavailable"));
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("Cannot identify project directory: ") + std::strerror(errno));
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        const int saved = errno;
        ::close(fd);
        return fail(std::string("Cannot identify project directory: ") + std::strerror(saved));
    }
    return ProjectDirectoryIdentity(static_cast<std::uint64_t>(opened.st_dev), static_cast<std::uint64_t>(opened.st_ino),
                                    fd);
}

}  // namespace ombly::desktop

#include "shell/project_directory_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fs/path_calls.h"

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
    const auto info = platform::fs::status_of(path);
    if (!info || !S_ISDIR(info->st_mode)) return fail(std::string("Project directory is unavailable"));
    auto opened_fd = platform::fs::open_path(path, O_RDONLY | O_DIRECTORY);
    if (!opened_fd) {
        return fail(std::string("Cannot identify project directory: ") +
                    std::strerror(platform::error_number(opened_fd.error())));
    }
    const int fd = opened_fd->release();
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

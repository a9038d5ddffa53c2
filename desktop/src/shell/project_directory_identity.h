// The identity of a project folder: device and inode of the opened directory, with the
// directory kept open so that the identity stays that of a live folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/result.h"
#include "platform/files/open_file.h"

namespace ombly::desktop {

class ProjectDirectoryIdentity {
public:
    ProjectDirectoryIdentity(ProjectDirectoryIdentity&& other) noexcept = default;
    ProjectDirectoryIdentity& operator=(ProjectDirectoryIdentity&& other) noexcept = default;
    ProjectDirectoryIdentity(const ProjectDirectoryIdentity&) = delete;
    ProjectDirectoryIdentity& operator=(const ProjectDirectoryIdentity&) = delete;

    std::uint64_t device() const { return device_; }
    std::uint64_t inode() const { return inode_; }
    // The open directory's handle: tells live claims apart.
    std::uint64_t handle() const { return directory_.handle(); }

    friend bool operator==(const ProjectDirectoryIdentity& a, const ProjectDirectoryIdentity& b) {
        return a.device_ == b.device_ && a.inode_ == b.inode_;
    }

private:
    friend Result<ProjectDirectoryIdentity, std::string> identify_project_directory(const std::string& path);
    ProjectDirectoryIdentity(std::uint64_t device, std::uint64_t inode, platform::files::OpenFile directory)
        : device_(device), inode_(inode), directory_(std::move(directory)) {}
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    platform::files::OpenFile directory_;
};

// Fails with "Project directory is unavailable" (missing, unreadable, not a directory) or
// "Cannot identify project directory: " and the system's text.
Result<ProjectDirectoryIdentity, std::string> identify_project_directory(const std::string& path);

struct ProjectDirectoryIdentityHash {
    std::size_t operator()(const ProjectDirectoryIdentity& id) const {
        return std::hash<std::uint64_t>()(id.device() * 0x9e3779b97f4a7c15ULL ^ id.inode());
    }
};

}  // namespace ombly::desktop

#include "shell/project_directory_identity.h"

#include <cstring>
#include <utility>

#include "platform/files/file_status.h"

namespace ombly::desktop {

Result<ProjectDirectoryIdentity, std::string> identify_project_directory(const std::string& path) {
    namespace pfs = platform::files;
    const auto info = pfs::file_status(path);
    if (!info || !info->is_directory()) return fail(std::string("Project directory is unavailable"));
    auto opened = pfs::OpenFile::open(path, pfs::OpenMode::Folder);
    if (!opened) {
        return fail(std::string("Cannot identify project directory: ") +
                    std::strerror(platform::error_number(opened.error())));
    }
    const auto status = opened->status();
    if (!status) {
        return fail(std::string("Cannot identify project directory: ") +
                    std::strerror(platform::error_number(status.error())));
    }
    return ProjectDirectoryIdentity(status->device, status->inode, std::move(opened).value());
}

}  // namespace ombly::desktop

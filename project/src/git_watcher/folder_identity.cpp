#include "git_watcher/folder_identity.h"

#include <sys/stat.h>

namespace ombly::project {

std::optional<FolderIdentity> folder_identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

}  // namespace ombly::project

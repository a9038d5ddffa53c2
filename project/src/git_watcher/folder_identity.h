// Which folder a path names at this moment. A folder that is deleted and made again at the
// same path (a repository cloned anew in place) is another folder, and the system watch of
// the old one went away with it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace ombly::project {

struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// None when nothing can be found at the path.
std::optional<FolderIdentity> folder_identity(const std::string& path);

}  // namespace ombly::project

#include <fcntl.h>
#include <linux/fs.h>

#include "platform/fs/path_calls.h"
#include "platform/fs/rename_without_replace.h"

namespace ombly::platform::fs {

IoStatus rename_without_replace(const std::string& source, const std::string& target) {
    return rename_at(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE);
}

}  // namespace ombly::platform::fs

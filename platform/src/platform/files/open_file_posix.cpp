#include "platform/files/open_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/path_calls.h"

namespace ombly::platform::files {

IoResult<UniqueFd> open_for_reading(const std::string& path) {
    return open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

IoResult<UniqueFd> open_folder(const std::string& path) { return open_path(path, O_PATH | O_DIRECTORY); }

IoResult<UniqueFd> reopen_folder(int directory) {
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(last_io_error());
    return UniqueFd(fd);
}

IoStatus flush(int fd) {
    if (::fsync(fd) != 0) return fail(last_io_error());
    return Ok{};
}

}  // namespace ombly::platform::files

#include "platform/files/open_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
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

IoResult<UniqueFd> create_new_file_at(int directory, const std::string& name, std::uint32_t permissions) {
    return open_at(directory, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, static_cast<mode_t>(permissions & 07777));
}

IoStatus rename_without_replacing_at(int directory, const std::string& from, const std::string& to) {
    auto renamed = rename_at(directory, from, directory, to, RENAME_NOREPLACE);
    if (renamed) return Ok{};
    // A refusal of the names themselves (os_code 0) is final; EINVAL from the system means the
    // file system cannot promise RENAME_NOREPLACE.
    if (renamed.error().os_code != EINVAL) return renamed;
    if (auto linked = link_at(directory, from, directory, to); !linked) return linked;
    return remove_at(directory, from);
}

IoStatus flush(int fd) {
    if (::fsync(fd) != 0) return fail(last_io_error());
    return Ok{};
}

}  // namespace ombly::platform::files

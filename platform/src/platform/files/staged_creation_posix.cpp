#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/local_files.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/files/staged_creation.h"
#include "platform/files/write_through_move.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

namespace {

// Writes and flushes the staged bytes, then moves them onto the target's name.
Status<int> write_and_move(int fd, std::string_view bytes, const std::string& staging, const std::string& target) {
    if (auto written = write_all(fd, bytes); !written) return fail(error_number(written.error()));
    if (::fsync(fd) != 0) return fail(errno);
    return move_file_write_through(staging, target);
}

// After a successful move the staging name is free again, and a concurrent writer may already
// have staged its own file there; only the file this call wrote is removed.
Status<int> remove_own_staging(const std::string& staging, const struct stat& own) {
    const auto now = link_status_of(staging);
    if (!now) return now.error().os_code == ENOENT ? Status<int>(Ok{}) : fail(error_number(now.error()));
    if (now->st_dev != own.st_dev || now->st_ino != own.st_ino) return Ok{};
    if (auto removed = remove_file(staging); !removed && removed.error().os_code != ENOENT)
        return fail(error_number(removed.error()));
    return Ok{};
}

}  // namespace

Status<std::string> create_through_staging(const std::string& staging, const std::string& target,
                                           std::string_view bytes) {
    // The file stays open until its clean-up, so that its inode cannot be freed (by a delete
    // right after the move) and handed to the next staging file of the same name.
    auto opened = open_path(staging, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!opened) return fail(opened.error().text());
    UniqueFd fd = std::move(opened).value();
    struct stat created;
    if (::fstat(fd.get(), &created) != 0) {
        const int error = errno;
        (void)remove_file(staging);
        return fail(system_error_text(error));
    }
    const auto moved = write_and_move(fd.get(), bytes, staging, target);
    const auto cleaned = remove_own_staging(staging, created);
    if (!moved) return fail(system_error_text(moved.error()));
    if (!cleaned) return fail(system_error_text(cleaned.error()));
    return Ok{};
}

}  // namespace ombly::platform::files

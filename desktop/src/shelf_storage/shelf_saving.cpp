#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "json/writer.h"
#include "platform/files/local_files.h"
#include "platform/files/write_through_move.h"
#include "platform/fs/path_calls.h"
#include "platform/process/unique_fd.h"
#include "shelf_storage/shelf_store.h"

namespace ombly::desktop {

namespace {

using platform::UniqueFd;
using platform::files::system_error_text;

// Programs running side by side stage under different names through their process id.
std::filesystem::path staging_path(const ShelfStore& store, const std::string& id) {
    return store.folder / (id + "." + std::to_string(::getpid()) + ".tmp");
}

Status<int> write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return fail(put < 0 ? errno : EIO);
        done += static_cast<std::size_t>(put);
    }
    return Ok{};
}

// Writes and flushes the staged bytes, then moves them onto the record's name.
Status<int> write_and_move(int fd, const std::string& bytes, const std::filesystem::path& staging,
                           const std::filesystem::path& target) {
    if (auto written = write_all(fd, bytes); !written) return written;
    if (::fsync(fd) != 0) return fail(errno);
    return platform::files::move_file_write_through(staging.string(), target.string());
}

// After a successful move the staging name is free again, and a concurrent save of the same
// id may already have staged its own file there; only the file this save wrote is removed.
Status<int> remove_own_staging(const std::filesystem::path& staging, const struct stat& own) {
    const auto now = platform::fs::link_status_of(staging.string());
    if (!now) return now.error().os_code == ENOENT ? Status<int>(Ok{}) : fail(platform::error_number(now.error()));
    if (now->st_dev != own.st_dev || now->st_ino != own.st_ino) return Ok{};
    if (auto removed = platform::fs::remove_file(staging.string()); !removed && removed.error().os_code != ENOENT)
        return fail(platform::error_number(removed.error()));
    return Ok{};
}

Status<std::string> stage_and_move(const ShelfStore& store, const std::string& id, const std::string& bytes) {
    const std::filesystem::path staging = staging_path(store, id);
    // The file stays open until its clean-up, so that its inode cannot be freed (by a delete
    // right after the move) and handed to the next staging file of the same name.
    auto opened = platform::fs::open_path(staging.string(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!opened) return fail(opened.error().text());
    UniqueFd fd = std::move(opened).value();
    struct stat created;
    if (::fstat(fd.get(), &created) != 0) {
        const int error = errno;
        (void)platform::fs::remove_file(staging.string());
        return fail(system_error_text(error));
    }
    const auto moved = write_and_move(fd.get(), bytes, staging, shelf_record_path(store, id));
    const auto cleaned = remove_own_staging(staging, created);
    if (!moved) return fail(system_error_text(moved.error()));
    if (!cleaned) return fail(system_error_text(cleaned.error()));
    return Ok{};
}

}  // namespace

Status<std::string> save_shelf(const ShelfStore& store, const json::Value* entry) {
    if (entry == nullptr || entry->is_null()) return fail(std::string("Missing shelf data"));
    if (auto valid = validate_shelf_record(*entry); !valid) return valid;
    const std::string& id = shelf_record_id(*entry);
    if (platform::fs::link_status_of(shelf_record_path(store, id).string())) return fail(std::string("Shelf already exists"));
    auto bytes = json::write(*entry);
    if (!bytes) return fail(bytes.error().description);
    if (bytes->size() > store.limit) return fail(std::string("Shelf exceeds the storage limit"));
    return stage_and_move(store, id, *bytes);
}

}  // namespace ombly::desktop

// An open file or folder, owned: reads at an offset or in sequence, whole writes, flushes to
// disk and its status, without the caller naming any system flag or descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/file_status.h"
#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::fs {

enum class OpenMode : std::uint8_t {
    Read,             // an existing file, for reading
    ReadNoFinalLink,  // as Read, but a link as the last component is refused
    Folder,           // an existing folder, held open (to flush it or keep its identity)
    AppendPrivate,    // created readable by the owner only when missing; every write appends
    TruncatePrivate,  // created readable by the owner only when missing; emptied when present
};

class OpenFile {
public:
    static IoResult<OpenFile> open(const std::string& path, OpenMode mode);

    OpenFile() = default;

    bool is_open() const { return fd_.valid(); }

    // Writes every byte, retrying interrupted and short writes.
    IoStatus write_all(std::string_view bytes);
    // Up to `count` bytes from the current position; 0 at the end of the file.
    IoResult<std::size_t> read(char* into, std::size_t count);
    // Up to `count` bytes from `offset`, leaving the position alone; 0 at the end.
    IoResult<std::size_t> read_at(std::uint64_t offset, char* into, std::size_t count);
    IoResult<FileStatus> status() const;
    // The contents (for a folder: its entries) are on disk when this succeeds.
    IoStatus sync();
    // Closes now and answers what the close reported; the file is closed either way.
    IoStatus close();
    // A number that tells this open file apart from every other one open at the same time.
    std::uint64_t handle() const { return static_cast<std::uint64_t>(fd_.get()); }

private:
    explicit OpenFile(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Flushes the entries of the folder `path` (a new or renamed name in it) to disk; failures
// are ignored, as the change itself already happened.
void sync_folder(const std::string& path);

}  // namespace ombly::platform::fs

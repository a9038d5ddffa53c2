// Opening files and folders for the common purposes, in terms that name no system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/file_status.h"
#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

// Opens `path` to read it. A FIFO or device opens without waiting for a writer (a later
// regular-file read refuses it), and a terminal never becomes the controlling one.
IoResult<UniqueFd> open_for_reading(const std::string& path);

// `name` in the folder `directory`, to read it as open_for_reading does; a link at `name` is
// refused (FilesystemLoop) rather than followed.
IoResult<UniqueFd> open_for_reading_at(int directory, const std::string& name);

// The anchor that stands for the working folder in the calls that take a folder and a name.
int working_folder();

// Reads what is there, up to `buffer`'s size (an interrupted read is tried again); 0 at the end.
IoResult<std::size_t> read_some(int fd, std::span<char> buffer);
// The same from `offset`, leaving the file's position alone.
IoResult<std::size_t> read_some_at(int fd, std::uint64_t offset, std::span<char> buffer);

// Writes all of `bytes` (an interrupted or partial write goes on).
IoStatus write_all(int fd, std::string_view bytes);

// Holds the folder `path` open as the anchor of calls relative to it (it need not be readable).
IoResult<UniqueFd> open_folder(const std::string& path);

// Opens the folder `path` readable, so that its listing can be read or its entries flushed.
IoResult<UniqueFd> open_readable_folder(const std::string& path);

// Opens the folder that the anchor `directory` holds once more, readable, so that its listing
// can be read or its entries flushed.
IoResult<UniqueFd> reopen_folder(int directory);

// Creates `name` in the folder `directory` for writing; an existing entry (a link included)
// fails with AlreadyExists rather than being opened or followed.
IoResult<UniqueFd> create_new_file_at(int directory, const std::string& name, std::uint32_t permissions = 0666);

// Renames `from` to `to` in the folder `directory` without ever replacing an existing `to`
// (AlreadyExists). Where the file system cannot promise that for a rename, a second name is
// linked and the old one removed, which refuses an existing name just the same (a folder,
// which cannot take a second name, keeps the rename's own refusal).
IoStatus rename_without_replacing_at(int directory, const std::string& from, const std::string& to);
// The same for two paths, which may lie in different folders; a move between file systems
// fails with CrossesDevices rather than copying.
IoStatus rename_without_replacing(const std::string& from, const std::string& to);

// Exchanges the entries `first` and `second` of the folder `directory` in one step, each name
// then holding the other's file. A file system that cannot do it fails with InvalidInput (EINVAL).
IoStatus exchange_at(int directory, const std::string& first, const std::string& second);

// Creates a named pipe (a FIFO) at `path`.
IoStatus make_named_pipe(const std::string& path, std::uint32_t permissions = 0600);

// Forces the file's (or folder's) bytes and entries to the disk.
IoStatus flush(int fd);

// Flushes the entries of the folder `path` (a new or renamed name in it) to disk; failures
// are ignored, as the change itself already happened.
void sync_folder(const std::string& path);

enum class OpenMode : std::uint8_t {
    Read,             // an existing file, for reading
    ReadNoFinalLink,  // as Read, but a link as the last component is refused (FilesystemLoop)
    Folder,           // an existing folder, held open (to flush it or keep its identity)
    AppendPrivate,    // created readable by the owner only when missing; every write appends
    TruncatePrivate,  // created readable by the owner only when missing; emptied when present
};

// An open file or folder, owned: the calls above on the descriptor it holds, for code that
// keeps a file open without naming a descriptor.
class OpenFile {
public:
    static IoResult<OpenFile> open(const std::string& path, OpenMode mode);

    OpenFile() = default;

    bool is_open() const { return fd_.valid(); }

    IoStatus write_all(std::string_view bytes) { return files::write_all(fd_.get(), bytes); }
    // Up to `count` bytes from the current position, or from `offset` leaving the position
    // alone; 0 at the end of the file.
    IoResult<std::size_t> read(char* into, std::size_t count) { return read_some(fd_.get(), {into, count}); }
    IoResult<std::size_t> read_at(std::uint64_t offset, char* into, std::size_t count) {
        return read_some_at(fd_.get(), offset, {into, count});
    }
    IoResult<FileStatus> status() const { return descriptor_status(fd_.get()); }
    // The contents (for a folder: its entries) are on disk when this succeeds.
    IoStatus sync() { return flush(fd_.get()); }
    // Closes now and answers what the close reported; the file is closed either way.
    IoStatus close();
    // A number that tells this open file apart from every other one open at the same time.
    std::uint64_t handle() const { return static_cast<std::uint64_t>(fd_.get()); }

private:
    explicit OpenFile(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace ombly::platform::files

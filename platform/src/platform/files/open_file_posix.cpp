#include "platform/files/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/path_calls.h"
#include "platform/process/system_text.h"

namespace ombly::platform::files {

IoResult<UniqueFd> open_for_reading(const std::string& path) {
    return open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

IoResult<UniqueFd> open_for_reading_at(int directory, const std::string& name) {
    return open_at(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
}

int working_folder() { return AT_FDCWD; }

IoResult<std::size_t> read_some(int fd, std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return fail(last_io_error());
    }
}

IoResult<std::size_t> read_some_at(int fd, std::uint64_t offset, std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return fail(last_io_error());
    }
}

IoStatus write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(last_io_error());
        }
        if (n == 0) return fail(io_error_from_errno(EIO));  // no progress: never spin
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Ok{};
}

IoResult<UniqueFd> open_folder(const std::string& path) { return open_path(path, O_PATH | O_DIRECTORY); }

IoResult<UniqueFd> open_readable_folder(const std::string& path) {
    return open_path(path, O_RDONLY | O_DIRECTORY);
}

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
    if (auto linked = link_at(directory, from, directory, to); !linked) {
        // A folder cannot take a second name: the rename's own refusal says what went wrong
        // (a folder moved into itself, or a file system without the promise).
        return linked.error().os_code == EPERM ? renamed : linked;
    }
    return remove_at(directory, from);
}

IoStatus rename_without_replacing(const std::string& from, const std::string& to) {
    return rename_without_replacing_at(working_folder(), from, to);
}

IoStatus exchange_at(int directory, const std::string& first, const std::string& second) {
    return rename_at(directory, first, directory, second, RENAME_EXCHANGE);
}

IoStatus make_named_pipe(const std::string& path, std::uint32_t permissions) {
    auto text = system_text(path);
    if (!text) return fail(std::move(text).error());
    if (::mkfifo(*text, static_cast<mode_t>(permissions & 07777)) != 0) return fail(last_io_error());
    return Ok{};
}

IoStatus flush(int fd) {
    if (::fsync(fd) != 0) return fail(last_io_error());
    return Ok{};
}

void sync_folder(const std::string& path) {
    if (auto folder = open_readable_folder(path)) (void)flush(folder->get());
}

namespace {

int flags_of(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read: return O_RDONLY;
        case OpenMode::ReadNoFinalLink: return O_RDONLY | O_NOFOLLOW;
        case OpenMode::Folder: return O_RDONLY | O_DIRECTORY;
        case OpenMode::AppendPrivate: return O_WRONLY | O_APPEND | O_CREAT;
        case OpenMode::TruncatePrivate: return O_WRONLY | O_TRUNC | O_CREAT;
    }
    return O_RDONLY;
}

}  // namespace

IoResult<OpenFile> OpenFile::open(const std::string& path, OpenMode mode) {
    auto opened = open_path(path, flags_of(mode), 0600);
    if (!opened) return fail(std::move(opened).error());
    return OpenFile(std::move(opened).value());
}

IoStatus OpenFile::close() {
    const int fd = fd_.release();
    if (fd >= 0 && ::close(fd) != 0) return fail(last_io_error());
    return Ok{};
}

}  // namespace ombly::platform::files

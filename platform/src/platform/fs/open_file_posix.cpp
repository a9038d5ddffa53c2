#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/file_status_posix.h"
#include "platform/fs/open_file.h"
#include "platform/fs/path_calls.h"

namespace ombly::platform::fs {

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

IoStatus OpenFile::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(last_io_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Ok{};
}

IoResult<std::size_t> OpenFile::read(char* into, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd_.get(), into, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return fail(last_io_error());
    }
}

IoResult<std::size_t> OpenFile::read_at(std::uint64_t offset, char* into, std::size_t count) {
    for (;;) {
        const ssize_t got = ::pread(fd_.get(), into, count, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return fail(last_io_error());
    }
}

IoResult<FileStatus> OpenFile::status() const {
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) return fail(last_io_error());
    return file_status_from(info);
}

IoStatus OpenFile::sync() {
    if (::fsync(fd_.get()) != 0) return fail(last_io_error());
    return Ok{};
}

IoStatus OpenFile::close() {
    const int fd = fd_.release();
    if (fd >= 0 && ::close(fd) != 0) return fail(last_io_error());
    return Ok{};
}

void sync_folder(const std::string& path) {
    if (auto folder = OpenFile::open(path, OpenMode::Folder)) (void)folder->sync();
}

}  // namespace ombly::platform::fs

#include "platform/files/local_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

namespace {

using Fail = std::string;

std::string last_error() { return system_error_text(errno); }

// O_NONBLOCK keeps a FIFO from stalling the open; the type check then refuses it.
Result<UniqueFd, Fail> open_regular(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return fail(last_error());
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return fail(last_error());
    if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR));
    if (!S_ISREG(info.st_mode)) return fail(Fail("Only regular files can be read"));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Reads until end of file or until `limit` bytes are held.
Result<Ok, Fail> read_up_to(int fd, std::string& out, std::uint64_t limit) {
    char buffer[65536];
    while (out.size() < limit) {
        const std::uint64_t room = limit - out.size();
        const ssize_t got = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(last_error());
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return Ok{};
}

Result<Ok, Fail> write_all(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(last_error());
        }
        if (put == 0) return fail(Fail("failed to write whole buffer"));
        done += static_cast<std::size_t>(put);
    }
    return Ok{};
}

void sync_parent(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    UniqueFd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

std::string system_error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

Result<std::string, std::string> read_regular_file(const std::string& path) {
    auto fd = open_regular(path);
    if (!fd) return fail(fd.error());
    std::string out;
    struct stat info;
    if (::fstat(fd->get(), &info) == 0 && info.st_size > 0) out.reserve(static_cast<std::size_t>(info.st_size));
    if (auto read = read_up_to(fd->get(), out, UINT64_MAX); !read) return fail(read.error());
    return out;
}

Result<BoundedBytes, std::string> read_regular_file_bounded(const std::string& path, std::uint64_t max_bytes) {
    auto fd = open_regular(path);
    if (!fd) return fail(fd.error());
    struct stat info;
    if (::fstat(fd->get(), &info) != 0) return fail(last_error());
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return BoundedBytes{{}, true};
    if (max_bytes == UINT64_MAX) return fail(Fail("Byte limit is too large"));
    BoundedBytes out;
    if (auto read = read_up_to(fd->get(), out.bytes, max_bytes + 1); !read) return fail(read.error());
    if (out.bytes.size() > max_bytes) {
        out.bytes.resize(static_cast<std::size_t>(max_bytes));
        out.truncated = true;
    }
    return out;
}

Result<Ok, std::string> write_file_direct(const std::string& path, const std::string& contents) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) return fail(last_error());
    return write_all(fd.get(), contents);
}

namespace {

std::atomic<std::uint64_t> staging_counter{1};

// The last normal component; "." components and trailing separators do not count.
std::optional<std::string> destination_name(const std::string& path) {
    std::filesystem::path p(path);
    while (!p.empty() && (p.filename().empty() || p.filename() == ".")) {
        const auto parent = p.parent_path();
        if (parent == p) break;
        p = parent;
    }
    const std::string name = p.filename().string();
    if (name.empty() || name == ".." || name == "." ) return std::nullopt;
    return name;
}

// Removes the staging file after a failure and adds the removal's own failure to `message`.
std::string discard_staging(const std::string& staging, std::string message) {
    if (::unlink(staging.c_str()) != 0 && errno != ENOENT)
        message += "; could not remove temporary patch " + staging + ": " + last_error();
    return message;
}

}  // namespace

Result<Ok, std::string> write_patch_file(const std::string& path, const std::string& contents) {
    if (path.empty() || path.front() != '/') return fail(Fail("Patch destination must be an absolute path"));
    auto name = destination_name(path);
    if (!name) return fail(Fail("Patch destination must be a file"));
    std::filesystem::path trimmed(path);
    while (trimmed.filename() != *name) trimmed = trimmed.parent_path();
    const std::string destination = trimmed.string();
    const std::string folder = trimmed.parent_path().string();

    // The replaced file keeps its permission bits (an executable wrapper script stays
    // executable); a new destination gets the usual bits under the umask.
    struct stat old;
    const bool replacing = ::stat(destination.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    UniqueFd fd;
    std::string staging;
    for (int attempt = 0; attempt < 8 && !fd.valid(); ++attempt) {
        staging = folder + "/" + *name + ".ombly-patch-" + std::to_string(::getpid()) + "-" +
                  std::to_string(staging_counter.fetch_add(1)) + ".tmp";
        fd.reset(::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST) return fail(last_error());
    }
    if (!fd.valid()) return fail(Fail("Could not allocate a temporary patch file"));

    Result<Ok, Fail> written = write_all(fd.get(), contents);
    if (written && replacing && ::fchmod(fd.get(), old.st_mode & 07777) != 0) written = fail(last_error());
    if (written && ::fsync(fd.get()) != 0) written = fail(last_error());
    fd.reset();
    if (written && ::rename(staging.c_str(), destination.c_str()) != 0) written = fail(last_error());
    if (!written) return fail(discard_staging(staging, written.error()));
    sync_parent(destination);
    return Ok{};
}

Result<Ok, std::string> rename_replacing(const std::string& source, const std::string& target) {
    if (::rename(source.c_str(), target.c_str()) != 0) return fail(last_error());
    sync_parent(target);
    return Ok{};
}

Result<LinkInfo, std::string> link_info(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return fail(last_error());
    LinkInfo out;
    out.is_symlink = S_ISLNK(info.st_mode);
    out.is_dir = S_ISDIR(info.st_mode);
    if (!out.is_symlink) return out;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return fail(last_error());
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    out.target = std::move(target);
    return out;
}

}  // namespace ombly::platform::files

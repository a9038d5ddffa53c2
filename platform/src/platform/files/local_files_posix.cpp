#include "platform/files/local_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/atomic_replace.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform::files {

namespace {

using Fail = std::string;

std::string last_error() { return system_error_text(errno); }

// O_NONBLOCK keeps a FIFO from stalling the open; the type check then refuses it.
Result<UniqueFd, Fail> open_regular(const std::string& path) {
    auto opened = files::open_path(path, O_RDONLY | O_NONBLOCK);
    if (!opened) return fail(opened.error().text());
    UniqueFd fd = std::move(opened).value();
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

void sync_parent(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    if (auto dir = files::open_path(parent, O_RDONLY | O_DIRECTORY)) ::fsync(dir->get());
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
    auto fd = files::open_path(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!fd) return fail(fd.error().text());
    if (auto written = files::write_all(fd->get(), contents); !written) return fail(written.error().text());
    return Ok{};
}

namespace {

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

}  // namespace

Result<Ok, std::string> write_patch_file(const std::string& path, const std::string& contents) {
    if (path.empty() || path.front() != '/') return fail(Fail("Patch destination must be an absolute path"));
    auto name = destination_name(path);
    if (!name) return fail(Fail("Patch destination must be a file"));
    std::filesystem::path trimmed(path);
    while (trimmed.filename() != *name) trimmed = trimmed.parent_path();
    // The replaced file keeps its permission bits (an executable wrapper script stays
    // executable); a new destination gets the usual bits under the umask.
    if (auto replaced = replace_file_by_path(trimmed.string(), contents); !replaced)
        return fail(replaced.error().text());
    return Ok{};
}

Result<Ok, std::string> rename_replacing(const std::string& source, const std::string& target) {
    if (auto renamed = files::rename_path(source, target); !renamed) return fail(renamed.error().text());
    sync_parent(target);
    return Ok{};
}

Result<LinkInfo, std::string> link_info(const std::string& path) {
    auto info = files::link_status_of(path);
    if (!info) return fail(info.error().text());
    LinkInfo out;
    out.is_symlink = S_ISLNK(info->st_mode);
    out.is_dir = S_ISDIR(info->st_mode);
    if (!out.is_symlink) return out;
    auto target = files::read_link(path);
    if (!target) return fail(target.error().text());
    out.target = std::move(target).value();
    return out;
}

}  // namespace ombly::platform::files

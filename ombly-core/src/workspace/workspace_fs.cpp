#include "workspace/workspace_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/fs/beneath.h"
#include "workspace/remote_files.h"

namespace ombly::workspace_fs {

namespace {

using platform::fs::UniqueFd;

FileKind kind_of(mode_t mode) {
    if (S_ISLNK(mode)) return FileKind::Symlink;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISREG(mode)) return FileKind::File;
    return FileKind::Other;
}

WorkspaceMetadata from_stat(const struct stat& info) {
    WorkspaceMetadata out;
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.kind = kind_of(info.st_mode);
    out.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    return out;
}

IoError last_error() { return io_error_from_errno(errno); }

std::pair<std::string, std::string> split_parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

IoStatus from_error_code(const std::error_code& code) {
    if (code) return fail(io_error_from_errno(code.value()));
    return Ok{};
}

}  // namespace

IoResult<WorkspaceMetadata> metadata(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::metadata(*remote, path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(last_error());
    return from_stat(info);
}

IoResult<WorkspaceMetadata> symlink_metadata(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::symlink_metadata(*remote, path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return fail(last_error());
    return from_stat(info);
}

namespace {

IoResult<bool> test_kind(const RequestContext& context, const std::string& path,
                         bool (*test)(const WorkspaceMetadata&)) {
    auto meta = metadata(context, path);
    if (!meta) {
        if (meta.error().kind == IoKind::NotFound) return false;
        return fail(std::move(meta).error());
    }
    return test(*meta);
}

}  // namespace

IoResult<bool> try_exists(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata&) { return true; });
}
IoResult<bool> is_dir(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata& m) { return m.kind == FileKind::Directory; });
}
IoResult<bool> is_file(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata& m) { return m.kind == FileKind::File; });
}

IoResult<std::string> canonicalize(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::canonicalize(*remote, path);
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return fail(last_error());
    std::string out(resolved);
    std::free(resolved);
    return out;
}

IoResult<std::string> read(const RequestContext& context, const std::string& path, std::uint64_t limit) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::read(*remote, path);
    // Look before opening: opening a FIFO or a device can block or have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(last_error());
    if (S_ISDIR(info.st_mode)) return fail(io_error_from_errno(EISDIR));
    if (!S_ISREG(info.st_mode)) return fail(IoError::make(IoKind::InvalidInput, "Expected a regular file"));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(last_error());
    UniqueFd file(fd);
    auto bytes = platform::fs::read_regular(file.get(), limit);
    if (!bytes) {
        if (bytes.error() == EINVAL) return fail(IoError::make(IoKind::InvalidInput, "Expected a regular file"));
        return fail(io_error_from_errno(bytes.error()));
    }
    return std::move(bytes).value();
}

IoResult<std::string> read_to_string(const RequestContext& context, const std::string& path) {
    auto bytes = read(context, path);
    if (!bytes) return bytes;
    if (!remote_files::is_valid_utf8(*bytes)) {
        return fail(IoError::make(IoKind::InvalidData, "stream did not contain valid UTF-8"));
    }
    return bytes;
}

IoStatus write(const RequestContext& context, const std::string& path, std::string_view bytes) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::write(*remote, path, bytes);
    auto [parent, name] = split_parent(path);
    if (name.empty()) return fail(io_error_from_errno(EISDIR));
    const int dir = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(last_error());
    UniqueFd directory(dir);
    auto written = platform::fs::replace_file(directory.get(), name, bytes);
    if (!written) return fail(io_error_from_errno(written.error()));
    return Ok{};
}

IoStatus rename(const RequestContext& context, const std::string& from, const std::string& to) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::rename(*remote, from, to);
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(last_error());
    return Ok{};
}

IoResult<std::uint64_t> copy(const RequestContext& context, const std::string& from, const std::string& to) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::copy(*remote, from, to);
    std::error_code code;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, code);
    if (code) return fail(io_error_from_errno(code.value()));
    struct stat info {};
    if (::stat(to.c_str(), &info) != 0) return fail(last_error());
    return static_cast<std::uint64_t>(info.st_size);
}

IoStatus remove_dir_all(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::remove_dir_all(*remote, path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return fail(last_error());
    if (!S_ISDIR(info.st_mode)) return fail(io_error_from_errno(ENOTDIR));
    std::error_code code;
    std::filesystem::remove_all(path, code);
    return from_error_code(code);
}

IoResult<std::vector<IoResult<WorkspaceDirEntry>>> read_dir(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::read_dir(*remote, path);
    DIR* stream = ::opendir(path.c_str());
    if (!stream) return fail(last_error());
    struct Closer {
        DIR* d;
        ~Closer() { ::closedir(d); }
    } closer{stream};
    const int dir_fd = ::dirfd(stream);
    std::vector<IoResult<WorkspaceDirEntry>> out;
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0) out.push_back(fail(last_error()));
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        WorkspaceDirEntry item{prefix + std::string(name), FileKind::File};
        switch (entry->d_type) {
            case DT_REG: item.kind = FileKind::File; break;
            case DT_DIR: item.kind = FileKind::Directory; break;
            case DT_LNK: item.kind = FileKind::Symlink; break;
            case DT_UNKNOWN: {
                struct stat info {};
                if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    out.push_back(fail(last_error()));
                    continue;
                }
                item.kind = kind_of(info.st_mode);
                break;
            }
            default: item.kind = FileKind::Other; break;
        }
        out.push_back(std::move(item));
    }
    return out;
}

IoStatus create_dir(const RequestContext& context, const std::string& path, bool recursive, bool owner_only) {
    if (const auto remote = remote_files::current_of(context)) {
        return remote_files::create_dir(*remote, path, recursive, owner_only);
    }
    if (recursive) {
        std::error_code code;
        std::filesystem::create_directories(path, code);
        return from_error_code(code);
    }
    if (::mkdir(path.c_str(), 0777) != 0) return fail(last_error());
    return Ok{};
}

}  // namespace ombly::workspace_fs

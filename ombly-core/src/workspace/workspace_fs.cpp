#include "workspace/workspace_fs.h"

#include <cerrno>
#include <filesystem>

#include "platform/files/atomic_replace.h"
#include "platform/files/beneath.h"
#include "platform/files/directory_stream.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/process/system_text.h"
#include "workspace/remote_files.h"

namespace ombly::workspace_fs {

namespace {

namespace pfs = platform::files;

FileKind kind_of(const pfs::FileStatus& info) {
    switch (info.type) {
        case pfs::FileType::Symlink: return FileKind::Symlink;
        case pfs::FileType::Directory: return FileKind::Directory;
        case pfs::FileType::File: return FileKind::File;
        case pfs::FileType::Other: break;
    }
    return FileKind::Other;
}

platform::IoResult<WorkspaceMetadata> from_status(const platform::IoResult<pfs::FileStatus>& status) {
    if (!status) return fail(status.error());
    WorkspaceMetadata out;
    out.size = status->size;
    out.kind = kind_of(*status);
    out.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::nanoseconds(status->modified_ns)));
    return out;
}

// std::filesystem takes the text as it is; the platform's check refuses what the system would cut.
platform::IoStatus check_paths(std::initializer_list<const std::string*> paths) {
    for (const std::string* path : paths) {
        if (auto checked = platform::check_system_text(*path); !checked) return fail(checked.error());
    }
    return Ok{};
}

platform::IoStatus from_error_code(const std::error_code& code) {
    if (code) return fail(platform::io_error_from_errno(code.value()));
    return Ok{};
}

}  // namespace

platform::IoResult<WorkspaceMetadata> metadata(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::metadata(*remote, path);
    return from_status(pfs::file_status(path));
}

platform::IoResult<WorkspaceMetadata> symlink_metadata(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::symlink_metadata(*remote, path);
    return from_status(pfs::link_status(path));
}

namespace {

platform::IoResult<bool> test_kind(const RequestContext& context, const std::string& path,
                         bool (*test)(const WorkspaceMetadata&)) {
    auto meta = metadata(context, path);
    if (!meta) {
        if (meta.error().kind == platform::IoErrorKind::NotFound) return false;
        return fail(std::move(meta).error());
    }
    return test(*meta);
}

}  // namespace

platform::IoResult<bool> try_exists(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata&) { return true; });
}
platform::IoResult<bool> is_dir(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata& m) { return m.kind == FileKind::Directory; });
}
platform::IoResult<bool> is_file(const RequestContext& context, const std::string& path) {
    return test_kind(context, path, [](const WorkspaceMetadata& m) { return m.kind == FileKind::File; });
}

platform::IoResult<std::string> canonicalize(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::canonicalize(*remote, path);
    auto resolved = pfs::real_path(path);
    if (!resolved) return fail(resolved.error());
    return std::move(resolved).value();
}

platform::IoResult<std::string> read(const RequestContext& context, const std::string& path, std::uint64_t limit) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::read(*remote, path);
    // Look before opening: opening a FIFO or a device can block or have effects of its own.
    auto info = pfs::file_status(path);
    if (!info) return fail(info.error());
    if (info->is_directory()) return fail(platform::io_error_from_errno(EISDIR));
    if (!info->is_file()) return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Expected a regular file"));
    auto file = pfs::open_for_reading(path);
    if (!file) return fail(file.error());
    auto bytes = pfs::read_regular(file->get(), limit);
    if (!bytes) {
        if (bytes.error() == EINVAL) return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Expected a regular file"));
        return fail(platform::io_error_from_errno(bytes.error()));
    }
    return std::move(bytes).value();
}

platform::IoResult<std::string> read_to_string(const RequestContext& context, const std::string& path) {
    auto bytes = read(context, path);
    if (!bytes) return bytes;
    if (!remote_files::is_valid_utf8(*bytes)) {
        return fail(platform::io_error(platform::IoErrorKind::InvalidData, "stream did not contain valid UTF-8"));
    }
    return bytes;
}

platform::IoStatus write(const RequestContext& context, const std::string& path, std::string_view bytes) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::write(*remote, path, bytes);
    return pfs::replace_file_by_path(path, bytes);
}

platform::IoStatus rename(const RequestContext& context, const std::string& from, const std::string& to) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::rename(*remote, from, to);
    if (auto renamed = pfs::rename_path(from, to); !renamed) return fail(renamed.error());
    return Ok{};
}

platform::IoResult<std::uint64_t> copy(const RequestContext& context, const std::string& from, const std::string& to) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::copy(*remote, from, to);
    if (auto checked = check_paths({&from, &to}); !checked) return fail(std::move(checked).error());
    std::error_code code;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, code);
    if (code) return fail(platform::io_error_from_errno(code.value()));
    auto copied = metadata(context, to);
    if (!copied) return fail(std::move(copied).error());
    return copied->size;
}

platform::IoStatus remove_dir_all(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::remove_dir_all(*remote, path);
    // The check of the path's own status also stands for the removal, which takes the same text.
    auto info = pfs::link_status(path);
    if (!info) return fail(info.error());
    if (!info->is_directory()) return fail(platform::io_error_from_errno(ENOTDIR));
    std::error_code code;
    std::filesystem::remove_all(path, code);
    return from_error_code(code);
}

platform::IoResult<std::vector<platform::IoResult<WorkspaceDirEntry>>> read_dir(const RequestContext& context, const std::string& path) {
    if (const auto remote = remote_files::current_of(context)) return remote_files::read_dir(*remote, path);
    auto stream = pfs::DirectoryStream::open(path);
    if (!stream) return fail(stream.error());
    std::vector<platform::IoResult<WorkspaceDirEntry>> out;
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    for (;;) {
        auto next = stream->next();
        if (!next) {
            out.push_back(fail(next.error()));
            break;
        }
        if (!*next) break;
        const pfs::DirectoryEntry& entry = **next;
        WorkspaceDirEntry item{prefix + entry.name, FileKind::File};
        switch (entry.type) {
            case pfs::EntryType::File: item.kind = FileKind::File; break;
            case pfs::EntryType::Directory: item.kind = FileKind::Directory; break;
            case pfs::EntryType::Symlink: item.kind = FileKind::Symlink; break;
            case pfs::EntryType::Other: item.kind = FileKind::Other; break;
            case pfs::EntryType::Unknown: {
                auto info = pfs::file_status_at(stream->fd(), entry.name, false);
                if (!info) {
                    out.push_back(fail(info.error()));
                    continue;
                }
                item.kind = kind_of(*info);
                break;
            }
        }
        out.push_back(std::move(item));
    }
    return out;
}

platform::IoStatus create_dir(const RequestContext& context, const std::string& path, bool recursive, bool owner_only) {
    if (const auto remote = remote_files::current_of(context)) {
        return remote_files::create_dir(*remote, path, recursive, owner_only);
    }
    if (recursive) {
        if (auto checked = check_paths({&path}); !checked) return checked;
        std::error_code code;
        std::filesystem::create_directories(path, code);
        return from_error_code(code);
    }
    if (auto made = pfs::make_directory(path, 0777); !made) return fail(made.error());
    return Ok{};
}

}  // namespace ombly::workspace_fs

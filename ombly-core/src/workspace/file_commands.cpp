#include "workspace/file_commands.h"

#include <cerrno>

#include "base/text/utf8.h"
#include "platform/files/atomic_replace.h"
#include "platform/files/beneath.h"
#include "protocol/relative_path.h"
#include "remote/workspace.h"
#include "workspace/indexing_policy.h"
#include "workspace/paths.h"
#include "workspace/search_index.h"
#include "workspace/workspace_fs.h"

namespace ombly::files {

namespace {

namespace pfs = platform::files;

CoreError outside() { return CoreError::make(CoreErrorCode::PermissionDenied, "Path is outside the workspace"); }
CoreError not_utf8(std::string details) {
    return CoreError::with_details(CoreErrorCode::ParseFailed, "File is not valid UTF-8", std::move(details));
}
CoreError too_large() {
    return CoreError::with_details(CoreErrorCode::ParseFailed, "File is too large to open",
                                   "The maximum supported file size is 32 MB");
}

CoreResult<std::string> checked_target(const std::string& root, const std::string& path) {
    if (is_unsafe_relative_path(path)) return fail(core_error_from_message("Path must be relative to the workspace"));
    return join(root, path);
}

// The text of the first ill-formed UTF-8 sequence, in the usual wording.
std::string utf8_error_text(std::string_view bytes) {
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    while (at < end) {
        const std::size_t length = text::utf8_sequence_length(at, end);
        if (length == 0) {
            return "invalid utf-8 sequence of 1 bytes from index " + std::to_string(at - bytes.data());
        }
        at += length;
    }
    return "invalid utf-8";
}

// Reads the file beneath the root's descriptor, so that a link swapped in after the checks
// cannot lead the read out of the root.
CoreResult<std::string> read_inside(const RequestContext& context, const std::string& root,
                                    const std::string& canonical) {
    if (context.remote()) {
        auto bytes = workspace_fs::read(context, canonical, kReadLimit);
        if (!bytes) return fail(not_utf8(bytes.error().text()));
        return std::move(bytes).value();
    }
    auto anchor = pfs::open_directory(root);
    if (!anchor) return fail(not_utf8(platform::io_error_from_errno(anchor.error()).text()));
    auto file = pfs::open_for_reading_beneath(anchor->get(), relative_path_string(canonical, root));
    if (!file) {
        if (file.error() == EXDEV) return fail(outside());
        return fail(not_utf8(platform::io_error_from_errno(file.error()).text()));
    }
    auto bytes = pfs::read_regular(file->get(), kReadLimit);
    if (!bytes) {
        return fail(not_utf8(bytes.error() == EINVAL ? std::string("Expected a regular file")
                                                     : platform::io_error_from_errno(bytes.error()).text()));
    }
    return std::move(bytes).value();
}

CoreStatus check_nearest_ancestor(const RequestContext& context, const std::string& root, const std::string& target) {
    std::string candidate = parent_of(target);
    for (;;) {
        if (candidate.empty()) return fail(outside());
        auto meta = workspace_fs::metadata(context, candidate);
        if (meta) break;
        if (meta.error().kind != platform::IoErrorKind::NotFound) return fail(core_error_from_io(meta.error()));
        std::string parent = parent_of(candidate);
        if (parent == candidate) return fail(outside());
        candidate = std::move(parent);
    }
    auto canonical = workspace_fs::canonicalize(context, candidate);
    if (!canonical) return fail(core_error_from_io(canonical.error()));
    if (!path_starts_with(*canonical, root)) return fail(outside());
    return Ok{};
}

CoreStatus write_inside(const RequestContext& context, const std::string& root, const std::string& target,
                        std::string_view bytes) {
    auto write_failed = [](std::string details) {
        return CoreError::with_details(CoreErrorCode::PermissionDenied, "Could not write file", std::move(details));
    };
    if (context.remote()) {
        if (auto made = workspace_fs::create_dir(context, parent_of(target), true, false); !made) {
            return fail(core_error_from_io(made.error()));
        }
        if (auto written = workspace_fs::write(context, target, bytes); !written)
            return fail(write_failed(written.error().text()));
        return Ok{};
    }
    auto anchor = pfs::open_directory(root);
    if (!anchor) return fail(core_error_from_io(platform::io_error_from_errno(anchor.error())));
    const std::string relative = relative_path_string(target, root);
    const std::string parent = relative_path_string(parent_of(target), root);
    if (auto made = pfs::make_directories_beneath(anchor->get(), parent); !made) {
        if (made.error() == EXDEV) return fail(outside());
        return fail(core_error_from_io(platform::io_error_from_errno(made.error())));
    }
    auto directory = pfs::open_folder_beneath(anchor->get(), parent);
    if (!directory) {
        if (directory.error() == EXDEV) return fail(outside());
        return fail(write_failed(platform::io_error_from_errno(directory.error()).text()));
    }
    auto written = pfs::replace_file(directory->get(), file_name_of(relative), bytes);
    if (!written) return fail(write_failed(platform::io_error_from_errno(written.error()).text()));
    return Ok{};
}

}  // namespace

bool is_plain_text(std::string_view text) { return search_index::is_plain_text(text); }

CoreResult<FileReadResponse> read_file_command(const RequestContext& context,
                                               const workspace::FileReadRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    auto target = checked_target(*root, request.path);
    if (!target) return fail(std::move(target).error());
    auto canonical = workspace_fs::canonicalize(context, *target);
    if (!canonical) return fail(core_error_from_io(canonical.error()));
    if (!path_starts_with(*canonical, *root)) return fail(outside());
    auto meta = workspace_fs::metadata(context, *canonical);
    if (!meta) return fail(core_error_from_io(meta.error()));
    if (meta->size > kReadLimit) return fail(too_large());
    auto bytes = read_inside(context, *root, *canonical);
    if (!bytes) return fail(std::move(bytes).error());
    if (bytes->size() > kReadLimit) return fail(too_large());
    if (!text::is_valid_utf8(*bytes)) return fail(not_utf8(utf8_error_text(*bytes)));
    if (!is_plain_text(*bytes)) return fail(CoreError::make(CoreErrorCode::ParseFailed, "File is not plain text"));
    return FileReadResponse{relative_path_string(*canonical, *root), std::move(bytes).value()};
}

CoreResult<FileWriteResponse> write_file_command(const RequestContext& context,
                                                 const workspace::FileWriteRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    auto target = checked_target(*root, request.path);
    if (!target) return fail(std::move(target).error());
    if (auto ancestor = check_nearest_ancestor(context, *root, *target); !ancestor)
        return fail(std::move(ancestor).error());
    if (auto own = workspace_fs::symlink_metadata(context, *target)) {
        if (own->kind == workspace_fs::FileKind::Symlink) return fail(outside());
        auto canonical = workspace_fs::canonicalize(context, *target);
        if (!canonical) return fail(core_error_from_io(canonical.error()));
        if (!path_starts_with(*canonical, *root)) return fail(outside());
    }
    if (auto written = write_inside(context, *root, *target, request.text); !written)
        return fail(std::move(written).error());
    refresh_indexes_after_write(context, *root, *target);
    return FileWriteResponse{relative_path_string(*target, *root), request.text.size()};
}

void refresh_indexes_after_write(const RequestContext& context, const std::string& root, const std::string& target) {
    auto elements = search_index::entries_of_root(context, root);
    if (elements.empty()) return;
    auto resolved = resolve_in_workspace(context, root, target);
    if (!resolved) return;
    const std::string relative = relative_path_string(*resolved, root);
    if (is_inside_nested_worktree(context, root, relative)) return;
    std::optional<workspace_fs::WorkspaceMetadata> meta;
    if (auto own = workspace_fs::symlink_metadata(context, *resolved)) meta = *own;
    auto excluded =
        indexing::classify_path(context, root, *resolved, meta && meta->kind == workspace_fs::FileKind::Directory);
    if (!excluded || *excluded) return;
    const auto policy = indexing::policy_for(context, root);
    const std::uint64_t version = policy ? policy->revision : 0;
    for (auto& [key, slot] : elements) {
        if (key.policy_revision != version) continue;
        std::lock_guard slot_guard(slot->lock);
        if (!slot->index) continue;
        bool nested = false;
        for (const std::string& nested_root : key.nested_roots) nested = nested || path_starts_with(*resolved, nested_root);
        if (nested) continue;
        std::unique_lock index_guard(slot->index->lock);
        files::HiddenEntryFilter filter{key.directory_names, key.file_patterns, key.nested_roots};
        search_index::update_path(context, *slot->index, *resolved, relative, meta, filter);
    }
}

}  // namespace ombly::files

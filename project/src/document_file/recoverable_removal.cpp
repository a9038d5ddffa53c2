#include "document_file/recoverable_removal.h"

#include <limits.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "platform/trash/move_to_trash.h"

namespace ombly::project {

namespace {

DocumentIoError other(std::string text) { return DocumentIoError::make(DocumentIoErrorKind::Other, std::move(text)); }

using platform::files::FileStatus;

// The file that `path` names when no component of it is a link; nothing when one is.
DocumentResult<std::optional<FileStatus>> stat_without_links(const std::string& path) {
    auto status = platform::files::status_without_links(path);
    if (!status && (status.error() == ELOOP || status.error() == EXDEV)) return std::optional<FileStatus>{};
    if (!status) return fail(DocumentIoError::from_errno(status.error()));
    return std::optional<FileStatus>(*status);
}

// Every component a name: no empty, "." or ".." component, which the system would resolve
// to something other than the text.
bool plain_components(const std::string& path) {
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string_view part(path.data() + start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// The path must be canonical text, and its folder and entry, reached from the file-system
// root without following a link, must be the checked folder and entry: proof that the path
// handed to the trash still names the file that was checked through the descriptor.
Status<DocumentIoError> prove_same_target(const std::string& path, int directory, const std::string& name) {
    if (!plain_components(path)) return fail(other("Shell document path changed its target"));
    const std::size_t slash = path.rfind('/');
    FileStatus held_folder, held_entry;
    if (auto folder = platform::files::descriptor_status(directory)) {
        held_folder = *folder;
    } else {
        return fail(DocumentIoError::from_errno(platform::error_number(folder.error())));
    }
    if (auto entry = platform::files::file_status_at(directory, name, false)) {
        held_entry = *entry;
    } else {
        return fail(DocumentIoError::from_errno(platform::error_number(entry.error())));
    }
    auto named_folder = stat_without_links(slash == 0 ? std::string("/") : path.substr(0, slash));
    if (!named_folder) return fail(std::move(named_folder).error());
    auto named_entry = stat_without_links(path);
    if (!named_entry) return fail(std::move(named_entry).error());
    if (!*named_folder || !*named_entry || !held_folder.same_file(**named_folder) ||
        !held_entry.same_file(**named_entry) || path.substr(slash + 1) != name) {
        return fail(other("Shell document path changed its target"));
    }
    return Ok{};
}

DocumentIoError trash_failure(const platform::trash::TrashError& error) {
    DocumentIoError out = DocumentIoError::from_errno(error.os_error);
    out.text = error.message + " (os error " + std::to_string(error.os_error) + ")";
    // A mount without a trash is a place the removal cannot reach, not a document of an
    // unsupported kind: the user is told to check the location, not to open another file.
    if (error.os_error == EOPNOTSUPP) out.kind = DocumentIoErrorKind::Other;
    return out;
}

}  // namespace

Status<DocumentIoError> recycle_shell_document(const std::string& path, int directory, const std::string& name) {
    if (!path.starts_with('/')) return fail(other("Shell document path must be absolute"));
    // Paths through /proc reach other processes' views of the file system; the trash would
    // record an original location that no one can restore to.
    if (path.starts_with("/proc/")) return fail(other("Unsupported Shell document namespace"));
    if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos) {
        return fail(other("Unsupported Shell document path"));
    }
    if (auto proved = prove_same_target(path, directory, name); !proved) return fail(std::move(proved).error());
    if (auto trashed = platform::trash::move_to_trash(path); !trashed) return fail(trash_failure(trashed.error()));
    // Only an entry that is known to be gone counts: a look that fails for another reason
    // proves nothing, and the caller then puts the document back rather than report success.
    const auto left = platform::files::file_status_at(directory, name, false);
    if (!left && left.error().os_code == ENOENT) return Ok{};
    return fail(other("Recoverable removal did not complete"));
}

}  // namespace ombly::project

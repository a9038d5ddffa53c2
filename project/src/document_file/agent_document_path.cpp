#include "document_file/agent_document_path.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "document_file/read_document_bytes.h"
#include "platform/files/descriptor_path.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"

namespace ombly::project {

namespace {

using platform::files::UniqueFd;

DocumentIoError other(std::string text) { return DocumentIoError::make(DocumentIoErrorKind::Other, std::move(text)); }

struct OpenFolder {
    UniqueFd fd;
    std::string canonical;
};

// Opens a folder, links followed, and takes its canonical path from the open descriptor, so
// the text describes exactly the folder that is held.
DocumentResult<OpenFolder> open_canonical_folder(const std::string& path) {
    auto opened = platform::files::open_folder(path);
    if (!opened) return fail(DocumentIoError::from_errno(platform::error_number(opened.error())));
    UniqueFd fd = std::move(opened).value();
    auto canonical = platform::files::path_of_descriptor(fd.get());
    if (!canonical) return fail(DocumentIoError::from_errno(canonical.error()));
    return OpenFolder{std::move(fd), std::move(*canonical)};
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The components of a path as the file system reads them: empty and "." components carry no
// name, ".." stays (the system resolves it against the folder that precedes it).
std::vector<std::string> components_of(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") out.push_back(std::move(part));
        start = slash + 1;
    }
    return out;
}

struct Candidate {
    std::string parent;
    std::string last;  // ".." has no file name
};

// The absolute candidate without its last component, and that component; nothing for "/".
std::optional<Candidate> split_candidate(const std::string& candidate) {
    std::vector<std::string> parts = components_of(candidate);
    if (parts.empty()) return std::nullopt;
    std::string parent("/");
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent = join(parent, parts[i]);
    return Candidate{std::move(parent), std::move(parts.back())};
}

// Whole components: "/w/app" contains "/w/app/x" but neither "/w/apple/x" nor itself.
bool strictly_inside(const std::string& path, const std::string& root) {
    if (root == "/") return path.size() > 1;
    return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
}

}  // namespace

DocumentResult<AgentDocument> open_agent_document(const std::string& workspace, const std::string& path) {
    auto root = open_canonical_folder(workspace);
    if (!root) return fail(std::move(root).error());
    const std::string candidate = path.starts_with('/') ? path : join(root->canonical, path);
    auto split = split_candidate(candidate);
    if (!split) return fail(other("Missing document parent"));
    auto parent = open_canonical_folder(split->parent);
    if (!parent) return fail(std::move(parent).error());
    if (split->last == "..") return fail(other("Missing document name"));
    std::string resolved = join(parent->canonical, split->last);
    if (!strictly_inside(resolved, root->canonical)) {
        return fail(DocumentIoError::make(DocumentIoErrorKind::PermissionDenied, "Agent edit is outside the workspace"));
    }
    // The document checks on the entry of the folder just checked; the bytes are not needed.
    if (auto checked = read_document_bytes_at(parent->fd.get(), split->last); !checked) {
        return fail(std::move(checked).error());
    }
    return AgentDocument{std::move(resolved), std::move(parent->fd), std::move(split->last)};
}

DocumentResult<std::string> resolve_agent_path(const std::string& workspace, const std::string& path) {
    auto document = open_agent_document(workspace, path);
    if (!document) return fail(std::move(document).error());
    return std::move(document->path);
}

}  // namespace ombly::project

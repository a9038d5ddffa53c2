#include "document_watcher/document_leases.h"

#include <algorithm>
#include <optional>

namespace ombly::project {

namespace {

// The document itself or any folder above it, up to the root.
bool names_document_or_folder(const std::string& changed, const std::string& document) {
    std::optional<std::string> candidate = document;
    while (candidate) {
        if (document_paths_match(changed, *candidate)) return true;
        candidate = parent_directory(*candidate);
    }
    return false;
}

bool is_concerned(const std::vector<std::string>& paths, const std::string& document) {
    return paths.empty() || std::any_of(paths.begin(), paths.end(), [&](const std::string& changed) {
               return names_document_or_folder(changed, document);
           });
}

}  // namespace

std::vector<DocumentFileChange> collect_document_changes(const DocumentLeases& leases,
                                                         const std::vector<std::string>& paths) {
    std::vector<DocumentFileChange> changes;
    for (const auto& [owner, lease] : leases) {
        for (const DocumentWatch& document : lease.documents) {
            if (is_concerned(paths, document.path))
                changes.push_back({owner, document.id, document.path, lease.generation});
        }
    }
    return changes;
}

DirectorySet leased_directories(const DocumentLeases& leases) {
    DirectorySet directories;
    for (const auto& [owner, lease] : leases) {
        for (const DocumentWatch& document : lease.documents) {
            if (auto folder = parent_directory(document.path)) directories.insert(std::move(*folder));
        }
    }
    return directories;
}

}  // namespace ombly::project

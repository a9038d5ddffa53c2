// How the document watcher reads document paths: which ones it accepts, the normalised form
// it keeps, the folder each one lives in, and when a changed path names a document.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ombly::project {

// A path from the root ("/..."); everything else is relative to some working folder.
bool is_absolute_document_path(std::string_view path);

// The real path of the document's folder joined with the document's own name, so that it reads
// exactly like the paths of the folder's watch events. The name itself is kept as given (a
// link is not followed). The path comes back unchanged when it has no folder or no name (it
// ends in "..") or when the folder cannot be resolved (it does not exist).
std::string normalise_document_path(const std::string& path);

// The folder that holds `path`, with repeated and trailing separators dropped; nothing for the
// root itself.
std::optional<std::string> parent_directory(std::string_view path);

// True when the two paths name the same document for the watcher: their text, with bytes that
// are not UTF-8 read as U+FFFD, is equal once ASCII letters are folded to lower case. Nothing
// else is normalised. Case folding can only add reports, which a window settles by re-reading.
bool document_paths_match(std::string_view a, std::string_view b);

// The order of watched folders: component by component, byte-wise, so that "/a/b" and "/a/b/"
// are one folder while "/a/B" is another.
struct DirectoryOrder {
    bool operator()(std::string_view a, std::string_view b) const;
};
using DirectorySet = std::set<std::string, DirectoryOrder>;

}  // namespace ombly::project

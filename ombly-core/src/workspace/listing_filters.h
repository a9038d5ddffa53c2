// Filters over a local directory listing used by other modules: files and directories (links
// dropped), names of entries that are not directories, and the entries of a plugin version
// control root scan with their raw attributes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "workspace/workspace_fs.h"

namespace ombly::files {

using Listing = std::vector<platform::IoResult<workspace_fs::WorkspaceDirEntry>>;

// (path, is-directory) of files and directories; links and error entries dropped.
std::vector<std::pair<std::string, bool>> files_and_directories(const Listing& listing);
// The names of entries that are not directories (files and links) that are valid UTF-8.
std::vector<std::string> file_names(const Listing& listing);

struct PluginVcsEntry {
    std::string name;
    std::string path;
    bool directory_attribute = false;  // as the file system reports it, also for links to directories
    bool is_symlink = false;
};
// The entries of a local directory; failed entries and names that are not UTF-8 skipped.
std::vector<PluginVcsEntry> plugin_vcs_entries(const std::string& directory);

// The configured relative path made safe to join below a root ("." parts dropped), or none
// for absolute paths, NUL characters, "..", prefixes and empty results.
std::optional<std::string> next_safe_relative_path(std::string_view text);

}  // namespace ombly::files

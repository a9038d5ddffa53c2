#include "workspace/listing_filters.h"

#include "base/text/utf8.h"
#include "platform/files/directory_stream.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "workspace/paths.h"

namespace ombly::files {

std::vector<std::pair<std::string, bool>> files_and_directories(const Listing& listing) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& entry : listing) {
        if (!entry || entry->kind == workspace_fs::FileKind::Symlink) continue;
        out.emplace_back(entry->path, entry->kind == workspace_fs::FileKind::Directory);
    }
    return out;
}

std::vector<std::string> file_names(const Listing& listing) {
    std::vector<std::string> out;
    for (const auto& entry : listing) {
        if (!entry || entry->kind == workspace_fs::FileKind::Directory) continue;
        const std::string_view name = file_name_of(entry->path);
        if (text::is_valid_utf8(name)) out.emplace_back(name);
    }
    return out;
}

std::vector<PluginVcsEntry> plugin_vcs_entries(const std::string& directory) {
    std::vector<PluginVcsEntry> out;
    auto stream = platform::files::DirectoryStream::open(directory);
    if (!stream) return out;
    while (auto next = stream->next()) {
        if (!*next) break;
        const std::string& name = (*next)->name;
        if (!text::is_valid_utf8(name)) continue;
        const auto own = platform::files::file_status_at(stream->fd(), name, false);
        if (!own) continue;
        const bool link = own->is_symlink();
        bool directory_attribute = own->is_directory();
        if (link) {
            if (const auto target = platform::files::file_status_at(stream->fd(), name, true))
                directory_attribute = target->is_directory();
        }
        out.push_back(PluginVcsEntry{name, join(directory, name), directory_attribute, link});
    }
    return out;
}

std::optional<std::string> next_safe_relative_path(std::string_view text) {
    if (text.empty() || text.front() == '/' || text.front() == '\\') return std::nullopt;
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace ombly::files

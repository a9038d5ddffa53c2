#include "git/repository/untracked_summary.h"

#include <algorithm>
#include <unordered_map>

#include "base/text/lossy_decode.h"
#include "git/repository/git_process.h"
#include "git/repository/git_text.h"
#include "git/repository/relative_paths.h"
#include "git/repository/workspace_paths.h"

namespace ombly::git::repository {
namespace {

git::reads::GitStatusEntry untracked_entry(std::string path, std::optional<std::uint64_t> count = std::nullopt) {
    git::reads::GitStatusEntry entry;
    entry.path = std::move(path);
    entry.status = "??";
    entry.untracked = true;
    entry.can_toggle_staging = true;
    entry.untracked_file_count = count;
    return entry;
}

CoreResult<std::vector<std::string>> list_untracked_files(const RequestContext& context, const std::string& root,
                                                          const std::vector<std::string>& directories) {
    std::vector<std::string> paths;
    for (const auto batch : batch_pathspecs(directories)) {
        std::vector<std::string> arguments{"--literal-pathspecs", "ls-files", "-z", "--others", "--exclude-standard", "--"};
        arguments.insert(arguments.end(), batch.begin(), batch.end());
        auto run = start_git_process(context, root, std::move(arguments));
        if (!run) return fail(std::move(run).error());
        if (!run->success()) {
            return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git untracked file listing failed",
                                                text::decode_utf8_lossy(run->stderr_bytes)));
        }
        for (const std::string_view piece : split_nonempty(run->stdout_bytes, '\0')) paths.push_back(text::decode_utf8_lossy(piece));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void summarize_directory(const std::string& directory, std::span<const std::string> paths, std::size_t limit,
                         std::vector<git::reads::GitStatusEntry>& items);

// Files and markers stay items; each subdirectory group is summarised on its own.
void group_children(const std::string& directory, std::span<const std::string> paths, std::size_t limit,
                    std::vector<git::reads::GitStatusEntry>& items) {
    std::size_t i = 0;
    while (i < paths.size()) {
        const std::string& path = paths[i];
        const std::string_view rest = starts_with(path, directory) ? std::string_view(path).substr(directory.size()) : std::string_view(path);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos || slash + 1 == rest.size()) {
            items.push_back(untracked_entry(path));
            ++i;
            continue;
        }
        const std::string child = directory + std::string(rest.substr(0, slash + 1));
        std::size_t end = i;
        while (end < paths.size() && starts_with(paths[end], child)) ++end;
        if (end == i) end = i + 1;
        summarize_directory(child, paths.subspan(i, end - i), limit, items);
        i = end;
    }
}

void summarize_directory(const std::string& directory, std::span<const std::string> paths, std::size_t limit,
                         std::vector<git::reads::GitStatusEntry>& items) {
    if (paths.empty()) return;
    const bool has_marker = std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return !p.empty() && p.back() == '/'; });
    if (has_marker) {
        group_children(directory, paths, limit, items);
        return;
    }
    if (paths.size() <= limit) {
        for (const std::string& path : paths) items.push_back(untracked_entry(path));
        return;
    }
    items.push_back(untracked_entry(directory, paths.size()));
}

bool is_directory_entry(const git::reads::GitStatusEntry& entry) { return entry.untracked && !entry.path.empty() && entry.path.back() == '/'; }

}  // namespace

CoreResult<std::vector<git::reads::GitStatusEntry>> summarize_untracked_directories(const RequestContext& context,
                                                                        const std::string& repository_root,
                                                                        std::vector<git::reads::GitStatusEntry> entries) {
    std::vector<std::string> directories;
    for (const git::reads::GitStatusEntry& entry : entries) {
        if (is_directory_entry(entry)) directories.push_back(entry.path);
    }
    if (directories.empty()) return entries;
    auto paths = list_untracked_files(context, repository_root, directories);
    if (!paths) return fail(std::move(paths).error());
    std::unordered_map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < directories.size(); ++i) position[directories[i]] = i;
    std::vector<std::vector<std::string>> assigned(directories.size());
    for (std::string& path : *paths) {
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            auto found = position.find(path.substr(0, slash + 1));
            if (found != position.end()) {
                assigned[found->second].push_back(std::move(path));
                break;
            }
        }
    }
    std::erase_if(entries, is_directory_entry);
    for (std::size_t i = 0; i < directories.size(); ++i) {
        if (position[directories[i]] != i) continue;
        summarize_directory(directories[i], assigned[i], kUntrackedListLimit, entries);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const git::reads::GitStatusEntry& a, const git::reads::GitStatusEntry& b) { return a.path < b.path; });
    return entries;
}

CoreResult<std::vector<git::reads::GitStatusEntry>> exclude_nested_repository_entries(std::vector<git::reads::GitStatusEntry> entries,
                                                                          const std::string& repository_root,
                                                                          const std::vector<std::string>& repository_roots) {
    std::vector<std::string> nested;
    for (const std::string& root : repository_roots) {
        auto canonical = canonicalize_repository_path(root);
        if (!canonical) return fail(workspace_path_error(canonical.error()));
        if (path_inside(*canonical, repository_root) && !same_path(*canonical, repository_root)) nested.push_back(std::move(*canonical));
    }
    if (nested.empty()) return entries;
    std::erase_if(entries, [&](const git::reads::GitStatusEntry& entry) {
        if (!entry.untracked) return false;
        const std::string full = repository_root + "/" + entry.path;
        return std::any_of(nested.begin(), nested.end(), [&](const std::string& root) { return path_inside(full, root); });
    });
    return entries;
}

}  // namespace ombly::git::repository

#include "git/repository/workspace_repositories.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "git/reads/status_responses.h"
#include "git/repository/file_reads.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "base/text/utf8.h"
#include "protocol/cancellation.h"
#include "workspace/workspace_fs.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

constexpr std::string_view kDiscoveryFailed = "Could not complete workspace repository discovery";

// A ".git" file names its Git directory in a line or two; anything this large is no marker.
constexpr std::uint64_t kMarkerFileLimit = 65536;

bool has_head_file(const std::string& git_directory) {
    auto kind = entry_kind(join_path(git_directory, "HEAD"));
    return kind && *kind == EntryKind::File;
}

// Whether the folder holding this ".git" entry is a repository.
bool is_repository_marker(const std::string& marker, const std::string& folder) {
    auto kind = entry_kind(marker);
    if (!kind) return false;
    if (*kind == EntryKind::Directory) return has_head_file(marker);
    auto content = read_file(marker, kMarkerFileLimit);
    if (!content || content->size() > kMarkerFileLimit || !text::is_valid_utf8(*content)) return false;
    for (const std::string_view line : split_lines(*content)) {
        if (line.size() < 7 || !starts_with(line, "gitdir:")) continue;
        std::string_view value = text::trim_unicode_white_space(line.substr(7));
        while (!value.empty() && value.front() == '"') value.remove_prefix(1);
        while (!value.empty() && value.back() == '"') value.remove_suffix(1);
        if (value.empty()) return false;
        const std::string directory = value.front() == '/' ? std::string(value) : join_path(folder, value);
        return has_head_file(directory);
    }
    return false;
}

std::size_t component_count(const std::string& path) {
    std::size_t count = 0;
    bool in_component = false;
    for (const char c : path) {
        const bool separator = c == '/' || c == '\\';
        if (!separator && !in_component) ++count;
        in_component = !separator;
    }
    return count;
}

void add_found(std::vector<std::string>& found, std::string path) {
    for (const std::string& existing : found) {
        if (same_path(existing, path)) return;
    }
    found.push_back(std::move(path));
}

enum class EntryRule { Marker, Descend, Skip };

// The entry rules, in order; names are tested before the entry's kind.
EntryRule entry_rule(std::string_view name, workspace_fs::FileKind kind) {
    const bool directory = kind == workspace_fs::FileKind::Directory;
    if (name == ".git") return EntryRule::Marker;
    if (text::equals_ignoring_ascii_case(name, ".worktree") || text::equals_ignoring_ascii_case(name, ".worktrees")) {
        return directory ? EntryRule::Descend : EntryRule::Skip;
    }
    if (starts_with(name, ".")) return EntryRule::Skip;
    if (std::any_of(kDiscoverySkippedDirectories.begin(), kDiscoverySkippedDirectories.end(),
                    [&](std::string_view skipped) { return text::equals_ignoring_ascii_case(name, skipped); })) {
        return EntryRule::Skip;
    }
    return directory ? EntryRule::Descend : EntryRule::Skip;
}

// The subfolders of `directory` to descend, with repositories found on the way added.
CoreResult<std::vector<std::string>> visit_directory(const RequestContext& context, const std::string& directory,
                                                     std::vector<std::string>& found) {
    auto entries = workspace_fs::read_dir(context, directory);
    if (!entries) return fail(repository_discovery_error(entries.error()));
    std::vector<std::string> children;
    for (const platform::IoResult<workspace_fs::WorkspaceDirEntry>& entry : *entries) {
        if (CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
        if (!entry) return fail(repository_discovery_error(entry.error()));
        const std::string_view name = std::string_view(entry->path).substr(entry->path.rfind('/') + 1);
        switch (entry_rule(name, entry->kind)) {
            case EntryRule::Marker:
                if (is_repository_marker(entry->path, directory)) add_found(found, directory);
                break;
            case EntryRule::Descend: children.push_back(entry->path); break;
            case EntryRule::Skip: break;
        }
    }
    std::sort(children.begin(), children.end(), [](const std::string& a, const std::string& b) {
        const std::string ka = path_sort_key(a);
        const std::string kb = path_sort_key(b);
        return ka != kb ? ka < kb : a < b;
    });
    return children;
}

}  // namespace

CoreError repository_discovery_error(const platform::IoError& error) {
    if (error.kind == platform::IoErrorKind::InvalidInput) return CoreError::make(CoreErrorCode::InvalidRequest, error.text());
    return CoreError::with_details(CoreErrorCode::Unknown, std::string(kDiscoveryFailed), error.text());
}

CoreResult<std::vector<std::string>> workspace_repositories(const RequestContext& context,
                                                            const git::wire::WorkspaceRepositoriesRequest& request) {
    auto workspace = validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    const std::string& w = *workspace;
    auto enclosing = repository_toplevel(context, w);
    if (!enclosing) return fail(std::move(enclosing).error());
    std::vector<std::string> found;
    if (*enclosing) found.push_back(**enclosing);
    std::deque<std::pair<std::string, std::uint64_t>> queue{{w, 0}};
    std::vector<std::string> visited;
    while (!queue.empty()) {
        if (CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
        if (visited.size() >= request.max_directories.value) break;
        auto [path, level] = std::move(queue.front());
        queue.pop_front();
        auto canonical = canonicalize_workspace_path(path);
        if (!canonical) {
            if (canonical.error().kind == platform::IoErrorKind::NotFound) continue;
            return fail(repository_discovery_error(canonical.error()));
        }
        if (!path_inside(*canonical, w)) continue;
        if (std::any_of(visited.begin(), visited.end(), [&](const std::string& v) { return same_path(v, *canonical); })) continue;
        visited.push_back(*canonical);
        auto children = visit_directory(context, *canonical, found);
        if (!children) return fail(std::move(children).error());
        if (level < request.max_depth.value) {
            for (std::string& child : *children) queue.emplace_back(std::move(child), level + 1);
        }
    }
    std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
        const bool a_root = same_path(a, w);
        const bool b_root = same_path(b, w);
        if (a_root != b_root) return a_root;
        const bool a_inside = path_inside(a, w);
        const bool b_inside = path_inside(b, w);
        if (a_inside != b_inside) return a_inside;
        const std::size_t ca = component_count(a);
        const std::size_t cb = component_count(b);
        if (ca != cb) return ca < cb;
        const std::string ka = path_sort_key(a);
        const std::string kb = path_sort_key(b);
        return ka != kb ? ka < kb : a < b;
    });
    if (*enclosing) {
        auto at = std::find_if(found.begin(), found.end(), [&](const std::string& p) { return same_path(p, **enclosing); });
        if (at != found.end()) std::rotate(found.begin(), at, at + 1);
    }
    return found;
}

CoreResult<json::Value> serve_workspace_repositories(CommandCall& call) {
    const auto listed = [](RequestContext& context,
                           const git::wire::WorkspaceRepositoriesRequest& request) -> CoreResult<git::reads::WorkspaceRepositoriesResponse> {
        auto found = workspace_repositories(context, request);
        if (!found) return fail(std::move(found).error());
        git::reads::WorkspaceRepositoriesResponse response;
        for (const std::string& path : *found) {
            response.repositories.push_back(git::reads::WorkspaceRepository{with_forward_slashes(text::decode_utf8_lossy(path))});
        }
        return response;
    };
    return serve_request<git::wire::WorkspaceRepositoriesRequest>(call, listed, git::reads::encode_workspace_repositories);
}

}  // namespace ombly::git::repository

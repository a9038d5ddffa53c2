#include "workspace/indexing_policy.h"

#include <algorithm>

#include "base/text/utf8.h"
#include "platform/files/directory_stream.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "protocol/cancellation.h"
#include "runtime/core.h"
#include "workspace/ignore_oracle.h"
#include "workspace/paths.h"
#include "workspace/text_match.h"

namespace ombly::indexing {

CoreError policy_changed() { return CoreError::make(CoreErrorCode::Cancelled, "Indexing policy changed"); }

WorkspaceHandle* Registry::find(std::string_view root) {
    for (auto& [key, workspace] : entries) {
        if (files::same_path(key, root)) return &workspace;
    }
    return nullptr;
}

WorkspaceHandle Registry::policy_for(std::string_view root) {
    std::lock_guard guard(lock);
    if (WorkspaceHandle* found = find(root)) return *found;
    return nullptr;
}

Registry& registry_of(const RequestContext& context) { return context.core.indexing_policies(); }

WorkspaceHandle policy_for(const RequestContext& context, std::string_view root) {
    return registry_of(context).policy_for(root);
}

WorkspaceHandle Registry::rebuild_workspace(const IndexingWorkspace& workspace) {
    auto fresh = std::make_shared<IndexingWorkspace>();
    fresh->root = workspace.root;
    fresh->settings = workspace.settings;
    fresh->previous_settings = workspace.previous_settings;
    fresh->leases = workspace.leases;
    fresh->revision = next_revision();
    fresh->policy_revision = workspace.policy_revision;
    fresh->base_revision = workspace.base_revision;
    fresh->committed = workspace.committed.load();
    return fresh;
}

bool path_within(std::string_view directory_text, std::string_view path_text) {
    const std::string directory = files::lowercase(directory_text);
    const std::string path = files::lowercase(path_text);
    if (directory == "." || directory == path) return true;
    return path.size() > directory.size() && path.starts_with(directory) && path[directory.size()] == '/';
}

CoreResult<bool> classify_path(const RequestContext& context, std::string_view root, std::string_view path,
                               bool is_directory) {
    WorkspaceHandle workspace = policy_for(context, root);
    if (!workspace) return false;
    auto decision =
        search_index::indexing_decision(context, *workspace, files::relative_path_string(path, root), is_directory);
    if (!decision) return fail(std::move(decision).error());
    return decision->excluded();
}

namespace {

bool unrelated_to_included(const IndexingSettings& settings, const std::string& key) {
    for (const std::string& included : settings.included_directories) {
        if (path_within(included, key) || path_within(key, included)) return false;
    }
    return true;
}

std::optional<std::string> file_uri_path(std::string_view uri) {
    if (!uri.starts_with("file://")) return std::nullopt;
    std::string_view rest = uri.substr(7);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest = rest.substr(slash);
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            break;
        } else {
            out.push_back(rest[i]);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> policy_contains_path(const RequestContext& context, std::string_view root) {
    WorkspaceHandle workspace = policy_for(context, root);
    if (!workspace || workspace->retired) return {};
    std::vector<std::string> out = workspace->settings.manual_excluded_directories;
    {
        std::lock_guard guard(workspace->decisions_lock);
        for (const auto& [key, ignored] : workspace->decisions) {
            if (ignored && unrelated_to_included(workspace->settings, key)) out.push_back(key);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

CoreResult<bool> is_indexed_uri(const RequestContext& context, std::string_view root_uri,
                                std::string_view document_uri) {
    auto root = file_uri_path(root_uri);
    auto document = file_uri_path(document_uri);
    if (!root || !document) return false;
    std::string root_path = *root;
    if (auto canonical = files::canonicalize_allowing_missing(context, root_path)) root_path = *canonical;
    std::string document_path = *document;
    if (auto canonical = files::canonicalize_allowing_missing(context, document_path)) document_path = *canonical;
    if (!files::path_starts_with(document_path, root_path)) return false;
    WorkspaceHandle workspace = policy_for(context, root_path);
    if (!workspace || workspace->retired) return false;
    return classify_path(context, root_path, document_path, false);
}

CoreStatus Registry::apply_indexing_policy(const std::string& root) {
    if (PolicyListener current = listener.load()) return current(root);
    return Ok{};
}

}  // namespace ombly::indexing

namespace ombly::search_index {

using indexing::IndexingWorkspace;
using indexing::path_within;

CoreStatus check_policy_current(const RequestContext& context, const IndexingWorkspace& workspace) {
    if (auto check = context.check_operation(); !check) return check;
    if (workspace.retired) return fail(indexing::policy_changed());
    return Ok{};
}

namespace {

// Real subdirectories of `directory` with valid UTF-8 names (links and junctions left out).
std::optional<std::vector<std::string>> list_subdirectories(const std::string& directory) {
    auto stream = platform::files::DirectoryStream::open(directory);
    if (!stream) return std::nullopt;
    std::vector<std::string> names;
    while (auto next = stream->next()) {
        if (!*next) break;
        const platform::files::DirectoryEntry& entry = **next;
        if (!text::is_valid_utf8(entry.name)) continue;
        bool is_dir = entry.type == platform::files::EntryType::Directory;
        if (entry.type == platform::files::EntryType::Unknown) {
            const auto info = platform::files::file_status_at(stream->fd(), entry.name, false);
            is_dir = info && info->is_directory();
        }
        if (is_dir) names.push_back(entry.name);
    }
    return names;
}

bool has_git_entry(const std::string& directory) {
    return platform::files::link_status_of(files::join(directory, ".git")).ok();
}

}  // namespace

CoreStatus ensure_git_decisions(const RequestContext& context, IndexingWorkspace& workspace,
                                const std::string& directory, const std::string& key) {
    if (auto current = check_policy_current(context, workspace); !current) return current;
    {
        std::lock_guard guard(workspace.decisions_lock);
        if (workspace.decisions.contains(key)) return Ok{};
    }
    auto names = list_subdirectories(directory);
    if (!names) return Ok{};
    auto& oracle = indexing::ignore_oracle();
    auto ignored = oracle.check_ignore_paths(context, directory, *names);
    if (!ignored) return fail(std::move(ignored).error());
    std::vector<std::pair<std::string, bool>> recorded;
    const std::string base = files::relative_path_string(directory, workspace.root);
    auto key_of = [&](const std::string& name) { return base.empty() ? name : base + "/" + name; };
    if (!*ignored) {
        workspace.git_ignore_failed = true;
        for (const std::string& name : *names) recorded.emplace_back(key_of(name), false);
    } else {
        for (const std::string& name : *names) {
            if (has_git_entry(files::join(directory, name)) || !(*ignored)->contains(name)) {
                recorded.emplace_back(key_of(name), false);
                continue;
            }
            auto tracked = oracle.tracked_files(context, directory, name);
            if (!tracked) return fail(std::move(tracked).error());
            if (!tracked->ran) {
                workspace.git_ignore_failed = true;
                continue;
            }
            if (auto current = check_policy_current(context, workspace); !current) return current;
            if (!tracked->succeeded) {
                workspace.git_ignore_failed = true;
                recorded.emplace_back(key_of(name), false);
                continue;
            }
            recorded.emplace_back(key_of(name), !tracked->has_tracked);
        }
    }
    if (auto current = check_policy_current(context, workspace); !current) return current;
    std::lock_guard guard(workspace.decisions_lock);
    for (auto& [name, value] : recorded) workspace.decisions[name] = value;
    return Ok{};
}

CoreResult<indexing::Decision> indexing_decision(const RequestContext& context, IndexingWorkspace& workspace,
                                                 std::string_view path, bool is_directory) {
    if (auto current = check_policy_current(context, workspace); !current) return fail(std::move(current).error());
    const indexing::IndexingSettings& settings = workspace.settings;
    for (const std::string& manual : settings.manual_excluded_directories) {
        if (path_within(manual, path)) return indexing::Decision{"manual"};
    }
    if (!settings.git_ignore_enabled) return indexing::Decision{};
    for (const std::string& included : settings.included_directories) {
        if (path_within(included, path)) return indexing::Decision{};
    }
    if (path.empty() || path == ".") return indexing::Decision{};
    if (is_directory) {
        for (const std::string& included : settings.included_directories) {
            if (path_within(path, included)) return indexing::Decision{};
        }
    }
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string_view::npos ? path.npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    const std::size_t count = is_directory ? segments.size() : segments.size() - 1;
    std::string prefix;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) prefix += '/';
        prefix += segments[i];
        const std::string full = files::join(workspace.root, prefix);
        std::string directory = files::parent_of(full);
        if (directory.empty()) directory = workspace.root;
        if (auto filled = ensure_git_decisions(context, workspace, directory, prefix); !filled) {
            return fail(std::move(filled).error());
        }
        std::lock_guard guard(workspace.decisions_lock);
        auto found = workspace.decisions.find(prefix);
        if (found != workspace.decisions.end() && found->second) return indexing::Decision{"git"};
    }
    return indexing::Decision{};
}

}  // namespace ombly::search_index

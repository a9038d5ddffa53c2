#include "workspace/paths.h"

#include "base/text/trim.h"
#include "protocol/relative_path.h"
#include "workspace/text_match.h"
#include "workspace/workspace_fs.h"

namespace ombly::files {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

struct Components {
    bool absolute = false;
    std::vector<std::string_view> names;
};

Components split(std::string_view path) {
    Components out;
    out.absolute = !path.empty() && is_separator(path.front());
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i])) ++i;
        const std::size_t start = i;
        while (i < path.size() && !is_separator(path[i])) ++i;
        if (i > start) {
            const std::string_view name = path.substr(start, i - start);
            if (name != ".") out.names.push_back(name);
        }
    }
    return out;
}

}  // namespace

bool path_starts_with(std::string_view path, std::string_view prefix) {
    const Components p = split(path);
    const Components q = split(prefix);
    if (p.absolute != q.absolute || q.names.size() > p.names.size()) return false;
    for (std::size_t i = 0; i < q.names.size(); ++i) {
        if (p.names[i] != q.names[i]) return false;
    }
    return true;
}

bool same_path(std::string_view a, std::string_view b) {
    const Components p = split(a);
    const Components q = split(b);
    return p.absolute == q.absolute && p.names == q.names;
}

bool path_less(std::string_view a, std::string_view b) {
    const Components p = split(a);
    const Components q = split(b);
    if (p.absolute != q.absolute) return p.absolute;
    return p.names < q.names;
}

std::string join(std::string_view root, std::string_view relative) {
    std::string out(root);
    while (out.size() > 1 && out.ends_with('/')) out.pop_back();
    for (const std::string_view name : split(relative).names) {
        if (!out.ends_with('/')) out += '/';
        out += name;
    }
    return out;
}

std::string parent_of(std::string_view path) {
    while (path.size() > 1 && is_separator(path.back())) path.remove_suffix(1);
    std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string_view file_name_of(std::string_view path) {
    while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

CoreResult<std::string> canonical_workspace_root(const RequestContext& context, std::string_view root) {
    auto meta = workspace_fs::metadata(context, std::string(root));
    if (!meta) return fail(CoreError::make(CoreErrorCode::WorkspaceNotFound, "Workspace does not exist"));
    if (meta->kind != workspace_fs::FileKind::Directory) {
        return fail(core_error_from_message("Workspace root must be a directory"));
    }
    auto canonical = workspace_fs::canonicalize(context, std::string(root));
    if (!canonical) return fail(core_error_from_io(canonical.error()));
    return std::move(canonical).value();
}

namespace {

// Whether the text is "/"-separated without empty or "." components and without backslash.
bool is_plain_form(std::string_view text, bool relative) {
    std::size_t component = 0;  // length of the current component so far
    bool dot_only = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') return false;
        if (c == '/') {
            if (i > 0 && (component == 0 || (component == 1 && dot_only))) return false;
            if (i == 0 && relative) return false;
            component = 0;
            dot_only = true;
            continue;
        }
        ++component;
        dot_only = dot_only && c == '.';
    }
    if (component == 1 && dot_only) return false;
    return !(relative && component == 0);
}

// The remainder of `path` after `root` when both are in plain form, which is how walks
// build their paths; none otherwise (the component-wise comparison then decides).
std::optional<std::string_view> plain_remainder(std::string_view path, std::string_view root) {
    if (root.size() > 1 && root.ends_with('/')) return std::nullopt;
    if (path.size() <= root.size() + 1 || !path.starts_with(root) || (root != "/" && path[root.size()] != '/')) {
        return std::nullopt;
    }
    const std::string_view rest = path.substr(root == "/" ? 1 : root.size() + 1);
    if (!is_plain_form(rest, true)) return std::nullopt;
    return rest;
}

}  // namespace

std::string relative_path_string(std::string_view path, std::string_view root) {
    if (const auto rest = plain_remainder(path, root)) return std::string(*rest);
    std::string rest;
    if (path_starts_with(path, root)) {
        const Components p = split(path);
        const std::size_t skip = split(root).names.size();
        for (std::size_t i = skip; i < p.names.size(); ++i) {
            if (!rest.empty()) rest += '/';
            rest += p.names[i];
        }
        return rest;
    }
    rest = std::string(path);
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    std::size_t begin = rest.find_first_not_of('/');
    if (begin == std::string::npos) return "";
    std::size_t end = rest.find_last_not_of('/');
    return rest.substr(begin, end - begin + 1);
}

CoreResult<std::string> normalize_request_path(std::string_view path) {
    if (is_unsafe_relative_path(path)) return fail(core_error_from_message("Path must be relative to the workspace"));
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    const std::size_t begin = out.find_first_not_of('/');
    const std::size_t end = out.find_last_not_of('/');
    if (begin == std::string::npos) return fail(core_error_from_message("Path must be relative to the workspace"));
    return out.substr(begin, end - begin + 1);
}

std::optional<std::string> canonicalize_allowing_missing(const RequestContext& context, std::string_view path_text) {
    std::string path(path_text);
    if (auto canonical = workspace_fs::canonicalize(context, path)) return std::move(canonical).value();
    std::vector<std::string> missing;
    for (;;) {
        auto meta = workspace_fs::metadata(context, path);
        if (meta) {
            auto canonical = workspace_fs::canonicalize(context, path);
            if (!canonical) return std::nullopt;
            std::string out = *canonical;
            for (auto it = missing.rbegin(); it != missing.rend(); ++it) out = join(out, *it);
            return out;
        }
        if (meta.error().kind != platform::IoErrorKind::NotFound) return std::nullopt;
        const std::string_view name = file_name_of(path);
        if (name.empty() || name == "..") return std::nullopt;
        missing.emplace_back(name);
        std::string parent = parent_of(path);
        if (parent.empty()) return std::nullopt;
        path = std::move(parent);
    }
}

std::optional<std::string> resolve_in_workspace(const RequestContext& context, std::string_view root,
                                                std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    const std::string full = absolute ? std::string(path) : join(root, path);
    auto canonical = canonicalize_allowing_missing(context, full);
    if (!canonical || !path_starts_with(*canonical, root)) return std::nullopt;
    return canonical;
}

bool is_nested_git_worktree(const RequestContext& context, const std::string& directory) {
    const std::string dot_git = join(directory, ".git");
    auto meta = workspace_fs::symlink_metadata(context, dot_git);
    if (!meta || meta->kind != workspace_fs::FileKind::File || meta->size > 4096) return false;
    auto content = workspace_fs::read_to_string(context, dot_git);
    if (!content) return false;
    std::string_view line = *content;
    if (const std::size_t feed = line.find('\n'); feed != std::string_view::npos) line = line.substr(0, feed);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() <= 6 || !line.starts_with("gitdir:")) return false;
    const std::string_view rest = ombly::text::trim_unicode_white_space(line.substr(7));
    if (rest.empty()) return false;
    const std::string target = rest.front() == '/' ? std::string(rest) : join(directory, rest);
    const std::string worktrees = parent_of(target);
    if (file_name_of(worktrees) != "worktrees") return false;
    const std::string git_dir = parent_of(worktrees);
    if (file_name_of(git_dir) != ".git") return false;
    const std::string main_tree = parent_of(git_dir);
    if (main_tree.empty()) return false;
    auto canonical_main = workspace_fs::canonicalize(context, main_tree);
    auto canonical_dir = workspace_fs::canonicalize(context, directory);
    if (!canonical_main || !canonical_dir) return false;
    return !same_path(*canonical_dir, *canonical_main) && path_starts_with(*canonical_dir, *canonical_main);
}

bool is_inside_nested_worktree(const RequestContext& context, std::string_view root, std::string_view relative) {
    std::string current(root);
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) return false;
        current = join(current, relative.substr(start, slash - start));
        if (is_nested_git_worktree(context, current)) return true;
        start = slash + 1;
    }
}

}  // namespace ombly::files

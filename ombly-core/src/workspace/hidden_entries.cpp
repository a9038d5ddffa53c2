#include "workspace/hidden_entries.h"

#include <array>

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "workspace/text_match.h"

namespace ombly::files {

namespace {

constexpr std::array<std::string_view, 19> kHiddenDirectories{
    ".git",   ".svn",        ".worktree", ".worktrees", ".build", ".swiftpm", "node_modules",
    ".venv",  "venv",        "__pycache__", "target",   "build",  "DerivedData", ".gradle",
    ".next",  "dist",        "coverage",  "design-qa-artifacts", ".artifacts"};
constexpr std::array<std::string_view, 2> kHiddenPatterns{".DS_Store", "*.pyc"};
constexpr std::array<std::string_view, 15> kGeneratedNames{
    "venv",     "dist",       ".venv",       "build",       ".next",        ".build",
    "target",   ".gradle",    ".swiftpm",    "coverage",    ".artifacts",   "__pycache__",
    "DerivedData", "node_modules", "design-qa-artifacts"};

}  // namespace

std::vector<std::string> negation_targets(const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    for (const std::string& entry : patterns) {
        const std::string_view trimmed = ombly::text::trim_unicode_white_space(entry);
        if (trimmed.starts_with('!')) out.emplace_back(ombly::text::trim_unicode_white_space(trimmed.substr(1)));
    }
    return out;
}

bool is_negated(std::string_view name, const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        if (text::equals_ignoring_ascii_case(target, name)) return true;
        const std::string_view t = target;
        if (t.size() == name.size() + 4 && t.starts_with("**/") && t.ends_with('/') &&
            text::equals_ignoring_ascii_case(t.substr(3, name.size()), name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> normalize_name_list(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const std::string_view trimmed = ombly::text::trim_unicode_white_space(name);
        if (trimmed.empty()) continue;
        bool seen = false;
        for (const std::string& kept : out) seen = seen || text::equals_ignoring_ascii_case(kept, trimmed);
        if (!seen) out.emplace_back(trimmed);
    }
    return out;
}

HiddenEntryFilter resolve_hidden_entries(const std::vector<std::string>& directory_names,
                                         const std::vector<std::string>& file_patterns) {
    const std::vector<std::string> targets = negation_targets(file_patterns);
    std::vector<std::string> directories;
    for (std::string_view name : kHiddenDirectories) {
        if (!is_negated(name, targets)) directories.emplace_back(name);
    }
    for (const std::string& name : directory_names) {
        if (!is_negated(name, targets)) directories.push_back(name);
    }
    std::vector<std::string> patterns;
    auto keep_pattern = [&](std::string_view entry) {
        const std::string_view trimmed = ombly::text::trim_unicode_white_space(entry);
        if (trimmed.starts_with('!')) return;
        for (const std::string& target : targets) {
            if (text::equals_ignoring_ascii_case(trimmed, target)) return;
        }
        patterns.emplace_back(entry);
    };
    for (std::string_view pattern : kHiddenPatterns) keep_pattern(pattern);
    for (const std::string& pattern : file_patterns) keep_pattern(pattern);
    return HiddenEntryFilter{normalize_name_list(directories), normalize_name_list(patterns), {}};
}

namespace {

// False when a component, split at any of `separators`, is a hidden directory name that the
// patterns do not make visible again.
bool no_hidden_component(std::string_view path, std::string_view separators,
                         const std::vector<std::string>& file_patterns) {
    const std::vector<std::string> targets = negation_targets(file_patterns);
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t end = path.find_first_of(separators, i);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(i, end - i);
        for (std::string_view name : kHiddenDirectories) {
            if (text::equals_ignoring_ascii_case(component, name) && !is_negated(name, targets)) return false;
        }
        i = end + 1;
    }
    return true;
}

}  // namespace

bool is_path_relevant(std::string_view path, const std::vector<std::string>& file_patterns) {
    return no_hidden_component(path, "/\\", file_patterns);
}

bool relative_path_is_walkable(std::string_view relative, const std::vector<std::string>& reinclusions) {
    // The watchers hand over paths read from this file system, where a backslash is an
    // ordinary character of a name: "notes\\build" is one file, not a folder "build".
    return no_hidden_component(relative, "/", reinclusions);
}

std::vector<std::string> without_generated_directory_names(const std::vector<std::string>& names,
                                                           bool include_generated) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        bool generated = false;
        for (std::string_view g : kGeneratedNames) generated = generated || (include_generated && name == g);
        if (!generated) out.push_back(name);
    }
    return out;
}

}  // namespace ombly::files

namespace ombly::search_index {

namespace {

bool match_pattern(std::string_view pattern, std::string_view candidate) {
    if (files::wildcard_match(pattern, candidate)) return true;
    return pattern.starts_with("**/") && files::wildcard_match(pattern.substr(3), candidate);
}

// ASCII text without wildcards or separators.
bool is_plain_name(std::string_view text) {
    for (unsigned char c : text) {
        if (c == '*' || c == '?' || c == '/' || c >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool matches_patterns(const files::HiddenEntryFilter& filter, std::string_view relative, bool is_directory) {
    thread_local std::vector<std::string_view> components;
    components.clear();
    std::size_t i = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', i);
        components.push_back(relative.substr(i, slash == std::string_view::npos ? relative.npos : slash - i));
        if (slash == std::string_view::npos) break;
        i = slash + 1;
    }
    for (std::string_view component : components) {
        for (const std::string& name : filter.directory_names) {
            if (text::equals_ignoring_ascii_case(component, name)) return true;
        }
    }
    if (filter.file_patterns.empty()) return false;
    const std::size_t candidates = is_directory ? components.size() : components.size() - 1;
    for (const std::string& pattern : filter.file_patterns) {
        std::string_view stem = pattern;
        if (stem.ends_with("/**")) stem.remove_suffix(3);
        else if (stem.ends_with("/*")) stem.remove_suffix(2);
        else if (stem.ends_with("/")) stem.remove_suffix(1);
        else continue;
        if (stem.empty()) continue;
        std::size_t end = 0;
        for (std::size_t k = 0; k < candidates; ++k) {
            end += components[k].size() + (k > 0 ? 1 : 0);
            if (match_pattern(stem, relative.substr(0, end))) return true;
        }
    }
    if (is_directory) return false;
    const std::string_view name = components.back();
    for (const std::string& pattern : filter.file_patterns) {
        // Plain ASCII names compare directly; the rest through the matcher.
        if (is_plain_name(pattern) && is_plain_name(name)) {
            if (text::equals_ignoring_ascii_case(pattern, name)) return true;
            continue;
        }
        if (match_pattern(pattern, name) || match_pattern(pattern, relative)) return true;
    }
    return false;
}

bool matches_walk_entry(const files::HiddenEntryFilter& filter, std::string_view relative, bool is_directory) {
    const std::size_t slash = relative.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    for (const std::string& directory : filter.directory_names) {
        if (text::equals_ignoring_ascii_case(name, directory)) return true;
    }
    for (const std::string& pattern : filter.file_patterns) {
        std::string_view stem = pattern;
        const bool directory_pattern = stem.ends_with("/");
        if (stem.ends_with("/**")) stem.remove_suffix(3);
        else if (stem.ends_with("/*")) stem.remove_suffix(2);
        else if (directory_pattern) stem.remove_suffix(1);
        else stem = {};
        if (is_directory) {
            if (!stem.empty() && match_pattern(stem, relative)) return true;
            continue;
        }
        if (is_plain_name(pattern) && is_plain_name(name)) {
            if (text::equals_ignoring_ascii_case(pattern, name)) return true;
            continue;
        }
        if (match_pattern(pattern, name) || match_pattern(pattern, relative)) return true;
    }
    return false;
}

}  // namespace ombly::search_index

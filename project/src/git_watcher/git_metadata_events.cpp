#include "git_watcher/git_metadata_events.h"

#include <algorithm>
#include <array>
#include <set>

#include "paths/component_paths.h"
#include "platform/log/log_sink.h"

namespace ombly::project {
namespace {

using Components = std::vector<std::string_view>;

enum class Verdict { Ignored, Counts, LinkChanged };

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Repeated separators do not count when paths are compared, so a plain join will do.
std::string joined(const std::string& folder, std::string_view name) { return folder + "/" + std::string(name); }

// Entries of the common Git directory that every worktree shares.
bool counts_in_common_directory(const Components& rest) {
    if (rest.empty()) return false;
    if (one_of(rest[0], {"refs", "info", "config", "shallow", "packed-refs"})) return true;
    if (rest[0] == "logs") return rest.size() >= 2 && rest[1] == "refs";
    if (rest[0] == "worktrees")
        return rest.size() <= 2 || one_of(rest[2], {"commondir", "locked", "gitdir", "HEAD"});
    return false;
}

Verdict judge(const git::wire::GitWatchContext& context, const std::string& path) {
    if (same_path(path, joined(context.repository_root, ".git"))) return Verdict::LinkChanged;
    if (same_path(path, joined(context.repository_root, ".gitignore"))) return Verdict::Counts;
    for (const std::string& folder : context.rule_directories)
        if (same_path(path, joined(folder, ".gitignore"))) return Verdict::Counts;
    if (auto rest = components_below(path, context.git_directory)) {
        if (rest->empty()) return Verdict::Counts;
        // Isolated commits of the core make their scratch entries under this prefix.
        if (rest->front().starts_with("ombly-commit-")) return Verdict::Ignored;
        if (!one_of(rest->front(), {"lfs", "objects", "modules", "worktrees"})) return Verdict::Counts;
    }
    const auto rest = components_below(path, context.git_common_directory);
    return rest && counts_in_common_directory(*rest) ? Verdict::Counts : Verdict::Ignored;
}

bool is_index_file(const git::wire::GitWatchContext& context, const std::string& path) {
    const auto rest = components_below(path, context.git_directory);
    return rest && rest->size() == 1 && one_of(rest->front(), {"index", "index.lock"});
}

std::vector<std::string> changed_paths(const std::vector<platform::watch::WatchEvent>& events) {
    std::vector<std::string> paths;
    for (const auto& event : events) paths.insert(paths.end(), event.paths.begin(), event.paths.end());
    return paths;
}

std::string_view kind_name(platform::watch::WatchErrorKind kind) {
    using platform::watch::WatchErrorKind;
    switch (kind) {
        case WatchErrorKind::WatchLimit: return "watch limit";
        case WatchErrorKind::PathNotFound: return "path not found";
        case WatchErrorKind::NotWatched: return "not watched";
        case WatchErrorKind::Io: return "I/O error";
    }
    return "I/O error";
}

bool needs_rescan(const std::vector<platform::watch::WatchEvent>& events) {
    return std::any_of(events.begin(), events.end(), [](const auto& event) { return event.needs_rescan; });
}

// Every watched repository, as changed in an unknown way: what a lost event or a folder that
// could not be watched leaves the windows with, so that they read their Git state again.
std::optional<GitMetadataChange> every_repository(
    const std::unordered_map<std::string, GitWatchRegistration>& registrations) {
    std::set<std::string, PathOrder> roots;
    for (const auto& [key, registration] : registrations)
        if (registration.context) roots.insert(registration.context->repository_root);
    if (roots.empty()) return std::nullopt;
    GitMetadataChange change;
    change.index_only = false;
    change.repository_roots.assign(roots.begin(), roots.end());
    return change;
}

// Errors and lost events may hide changes: never stay silent about them. What the same batch
// did report still stands, so a link change seen beside lost events is not dropped.
std::optional<GitMetadataChange> change_of_report(
    const std::unordered_map<std::string, GitWatchRegistration>& registrations, const GitMetadataReport& report) {
    if (!report) return every_repository(registrations);
    std::optional<GitMetadataChange> seen = classify_git_metadata_paths(registrations, changed_paths(report.value()));
    if (!needs_rescan(report.value())) return seen;
    std::optional<GitMetadataChange> all = every_repository(registrations);
    if (all && seen) all->metadata_link_changed = seen->metadata_link_changed;
    return all;
}

}  // namespace

std::optional<GitMetadataChange> classify_git_metadata_paths(
    const std::unordered_map<std::string, GitWatchRegistration>& registrations, const std::vector<std::string>& paths) {
    std::set<std::string, PathOrder> roots;
    GitMetadataChange change;
    for (const auto& [key, registration] : registrations) {
        if (!registration.context) continue;
        const git::wire::GitWatchContext& context = *registration.context;
        for (const std::string& path : paths) {
            const Verdict verdict = judge(context, path);
            if (verdict == Verdict::Ignored) continue;
            roots.insert(context.repository_root);
            if (verdict == Verdict::LinkChanged) change.metadata_link_changed = true;
            if (verdict == Verdict::LinkChanged || !is_index_file(context, path)) change.index_only = false;
        }
    }
    if (roots.empty()) return std::nullopt;
    change.repository_roots.assign(roots.begin(), roots.end());
    return change;
}

std::string describe_watch_error(const platform::watch::WatchError& error) {
    return std::string(kind_name(error.kind)) + ": " + error.text();
}

void handle_git_metadata_events(const std::shared_ptr<GitWatchRegistrations>& registrations,
                                const GitMetadataPublisher& publisher, GitMetadataReport report) {
    if (!report) {
        for (const auto& error : report.error())
            platform::log::warn(kGitWatcherLog, "Git metadata watch failed: " + describe_watch_error(error));
    }
    std::optional<GitMetadataChange> change;
    {
        std::lock_guard lock(registrations->lock);
        change = change_of_report(registrations->by_key, report);
    }
    if (change) publisher(*change);
}

}  // namespace ombly::project

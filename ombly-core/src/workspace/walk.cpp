#include "workspace/walk.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "diagnostics/core_events.h"
#include "base/text/utf8.h"
#include "runtime/core.h"
#include "workspace/file_name_order.h"
#include "workspace/paths.h"
#include "workspace/text_match.h"
#include "workspace/workspace_fs.h"

namespace ombly::files {

namespace {

bool under_nested_root(const std::string& path, const HiddenEntryFilter& filter) {
    for (const std::string& nested : filter.nested_roots) {
        if (path_starts_with(path, nested)) return true;
    }
    return false;
}

std::string name_text(std::string_view path) {
    const std::string_view name = file_name_of(path);
    return text::is_valid_utf8(name) ? std::string(name) : std::string();
}

void order_entries(std::vector<WalkEntry>& entries, NameOrder order) {
    if (order == NameOrder::Plain) {
        std::vector<std::pair<std::string, std::size_t>> keys;
        keys.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(lowercase(name_text(entries[i].path)), i);
        std::vector<std::size_t> index(entries.size());
        for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
        std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
            if (entries[a].is_directory != entries[b].is_directory) return entries[a].is_directory;
            return keys[a].first < keys[b].first;
        });
        std::vector<WalkEntry> sorted;
        sorted.reserve(entries.size());
        for (std::size_t i : index) sorted.push_back(std::move(entries[i]));
        entries = std::move(sorted);
        return;
    }
    std::vector<std::u16string> names;
    names.reserve(entries.size());
    for (const WalkEntry& entry : entries) names.push_back(file_name_order::to_utf16_or_empty(name_text(entry.path)));
    std::vector<std::size_t> index(entries.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (entries[a].is_directory != entries[b].is_directory) return entries[a].is_directory;
        return file_name_order::compare_file_names(names[a], names[b]) < 0;
    });
    std::vector<WalkEntry> sorted;
    for (std::size_t i : index) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

CoreError read_failure(const platform::IoError& error) { return core_error_from_io(error); }

}  // namespace

bool is_skippable(const CoreError& error) {
    return error.code == CoreErrorCode::WorkspaceNotFound || error.code == CoreErrorCode::PermissionDenied;
}

void report_directory_skipped(const RequestContext& context, std::string_view event, std::string_view path,
                              CoreErrorCode code) {
    json::Object fields;
    fields.append_new("path", json::Value(std::string(path)));
    fields.append_new("error", json::Value("Directory traversal failed"));
    fields.append_new("error_code", json::Value(std::string(token_of(code))));
    fields.append_new("error_domain", json::Value("core"));
    (void)context.core.core_events().emit(event, std::move(fields), std::nullopt);
}

std::optional<WalkEntry> classify_walk_entry(const RequestContext& context, const std::string& path, bool is_directory,
                                             bool is_symlink, const std::string& root, const HiddenEntryFilter& filter,
                                             std::vector<std::string>& nested_worktrees) {
    if (is_symlink) return std::nullopt;
    if (!text::is_valid_utf8(file_name_of(path))) return std::nullopt;
    const std::string relative = relative_path_string(path, root);
    if (search_index::matches_walk_entry(filter, relative, is_directory)) return std::nullopt;
    if (is_directory && is_nested_git_worktree(context, path)) {
        nested_worktrees.push_back(path);
        return std::nullopt;
    }
    return WalkEntry{path, is_directory};
}

CoreResult<DirectoryRead> read_directory_entries(const RequestContext& context, const std::string& directory,
                                                 const std::string& root, const HiddenEntryFilter& filter,
                                                 NameOrder order) {
    auto listing = workspace_fs::read_dir(context, directory);
    if (!listing) return fail(read_failure(listing.error()));
    DirectoryRead out;
    for (auto& item : *listing) {
        if (!item) continue;
        const auto kind = item->kind;
        if (auto kept =
                classify_walk_entry(context, item->path, kind == workspace_fs::FileKind::Directory,
                                    kind == workspace_fs::FileKind::Symlink, root, filter, out.nested_worktrees)) {
            out.entries.push_back(std::move(*kept));
        }
    }
    order_entries(out.entries, order);
    std::sort(out.nested_worktrees.begin(), out.nested_worktrees.end(),
              [](const std::string& a, const std::string& b) { return path_less(a, b); });
    return out;
}

namespace {

// Reads directories ahead of a depth-first walk on helper threads: when the walk takes a
// directory's entries it schedules the subdirectories, which are then usually listed by the
// time the walk reaches them. Only the reading moves to other threads; decisions,
// cancellation checks and events stay with the walk.
class DirectoryReader {
public:
    // Helpers read only local directories, under the walk's request.
    DirectoryReader(const RequestContext& context, const std::string& root, const HiddenEntryFilter& filter,
                    unsigned helpers)
        : context_(context), root_(root), filter_(filter) {
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { work(); });
    }
    ~DirectoryReader() {
        {
            std::lock_guard guard(lock_);
            stop_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    CoreResult<DirectoryRead> read(const std::string& directory) {
        std::unique_lock guard(lock_);
        auto found = slots_.find(directory);
        if (found == slots_.end() || found->second.state == State::Queued) {
            if (found != slots_.end()) {
                std::erase(queue_, directory);
                slots_.erase(found);
            }
            guard.unlock();
            return read_directory_entries(context_, directory, root_, filter_, NameOrder::Plain);
        }
        done_.wait(guard, [&] { return slots_.at(directory).state == State::Done; });
        auto result = std::move(*slots_.at(directory).result);
        slots_.erase(directory);
        return result;
    }

    void schedule(const std::vector<WalkEntry>& entries) {
        if (threads_.empty()) return;
        {
            std::lock_guard guard(lock_);
            for (const WalkEntry& entry : entries) {
                if (!entry.is_directory) continue;
                slots_[entry.path];
                queue_.push_back(entry.path);
            }
        }
        wake_.notify_all();
    }

private:
    enum class State { Queued, Reading, Done };
    struct Slot {
        State state = State::Queued;
        std::optional<CoreResult<DirectoryRead>> result;
    };

    void work() {
        std::unique_lock guard(lock_);
        for (;;) {
            wake_.wait(guard, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            std::string directory = std::move(queue_.front());
            queue_.pop_front();
            slots_[directory].state = State::Reading;
            guard.unlock();
            auto result = read_directory_entries(context_, directory, root_, filter_, NameOrder::Plain);
            guard.lock();
            Slot& slot = slots_[directory];
            slot.result.emplace(std::move(result));
            slot.state = State::Done;
            done_.notify_all();
        }
    }

    const RequestContext& context_;
    const std::string& root_;
    const HiddenEntryFilter& filter_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Slot> slots_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

CoreStatus walk_search_directory(const RequestContext& context, const std::string& root, const std::string& directory,
                                 const HiddenEntryFilter& filter, std::vector<std::string>& files,
                                 indexing::IndexingWorkspace* policy, DirectoryReader& reader) {
    if (auto check = context.check_operation(); !check) return check;
    if (under_nested_root(directory, filter)) return Ok{};
    if (policy) {
        auto decision = search_index::indexing_decision(context, *policy, relative_path_string(directory, root), true);
        if (!decision) return fail(std::move(decision).error());
        if (decision->excluded()) return Ok{};
    }
    auto read = reader.read(directory);
    if (!read) {
        if (!same_path(directory, root) && is_skippable(read.error())) {
            report_directory_skipped(context, "app.search.directory_skipped", relative_path_string(directory, root),
                                     read.error().code);
            return Ok{};
        }
        return fail(std::move(read).error());
    }
    reader.schedule(read->entries);
    for (WalkEntry& entry : read->entries) {
        if (entry.is_directory) {
            if (auto walked = walk_search_directory(context, root, entry.path, filter, files, policy, reader);
                !walked) {
                return walked;
            }
            continue;
        }
        if (policy) {
            auto decision =
                search_index::indexing_decision(context, *policy, relative_path_string(entry.path, root), false);
            if (!decision) return fail(std::move(decision).error());
            if (decision->excluded()) continue;
        }
        files.push_back(std::move(entry.path));
    }
    return Ok{};
}

}  // namespace

CoreStatus walk_search_files(const RequestContext& context, const std::string& root, const std::string& directory,
                             const HiddenEntryFilter& filter, std::vector<std::string>& files,
                             indexing::IndexingWorkspace* policy) {
    // Remote listings go through the request's remote session on the walking thread: no helpers then.
    const unsigned helpers = context.remote() ? 0 : std::min(std::max(2u, std::thread::hardware_concurrency()), 8u) - 1;
    DirectoryReader reader(context, root, filter, helpers);
    return walk_search_directory(context, root, directory, filter, files, policy, reader);
}

CoreStatus collect_snapshot_files(const RequestContext& context, const std::string& directory, const std::string& root,
                                  const HiddenEntryFilter& filter, SnapshotLists& lists) {
    if (auto check = context.check_operation(); !check) return check;
    if (under_nested_root(directory, filter)) return Ok{};
    auto excluded = indexing::classify_path(context, root, directory, true);
    if (!excluded) return fail(std::move(excluded).error());
    if (*excluded) return Ok{};
    auto read = read_directory_entries(context, directory, root, filter, NameOrder::Plain);
    if (!read) return fail(std::move(read).error());
    for (const std::string& nested : read->nested_worktrees) {
        lists.nested_worktrees.push_back(relative_path_string(nested, root));
    }
    for (const WalkEntry& entry : read->entries) {
        if (entry.is_directory) {
            auto walked = collect_snapshot_files(context, entry.path, root, filter, lists);
            if (!walked) {
                if (!is_skippable(walked.error())) return walked;
                const std::string relative = relative_path_string(entry.path, root);
                lists.incomplete_directories.push_back(relative);
                report_directory_skipped(context, "app.workspace.directory_skipped", relative, walked.error().code);
            }
            continue;
        }
        auto file_excluded = indexing::classify_path(context, root, entry.path, false);
        if (!file_excluded) return fail(std::move(file_excluded).error());
        if (!*file_excluded) lists.files.push_back(relative_path_string(entry.path, root));
    }
    return Ok{};
}

CoreResult<WorkspaceTreeNode> build_snapshot_tree(const RequestContext& context, const std::string& path,
                                                  const std::string& root, const HiddenEntryFilter& filter,
                                                  SnapshotLists& lists) {
    if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
    auto meta = workspace_fs::symlink_metadata(context, path);
    if (!meta) return fail(core_error_from_io(meta.error()));
    WorkspaceTreeNode node;
    node.path = relative_path_string(path, root);
    const std::string_view name = file_name_of(path);
    node.name = name.empty() || !text::is_valid_utf8(name) ? std::string("Workspace") : std::string(name);
    node.is_directory = meta->kind == workspace_fs::FileKind::Directory;
    if (under_nested_root(path, filter) && !same_path(path, root)) return node;
    auto excluded = indexing::classify_path(context, root, path, node.is_directory);
    if (!excluded) return fail(std::move(excluded).error());
    if (*excluded) return node;
    if (!node.is_directory) {
        lists.files.push_back(node.path);
        return node;
    }
    auto read = read_directory_entries(context, path, root, filter, NameOrder::Plain);
    if (!read) return fail(std::move(read).error());
    for (const std::string& nested : read->nested_worktrees) {
        lists.nested_worktrees.push_back(relative_path_string(nested, root));
    }
    std::vector<WorkspaceTreeNode> children;
    for (const WalkEntry& entry : read->entries) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        auto child = build_snapshot_tree(context, entry.path, root, filter, lists);
        if (!child) {
            if (!is_skippable(child.error())) return fail(std::move(child).error());
            const std::string relative = relative_path_string(entry.path, root);
            lists.incomplete_directories.push_back(relative);
            report_directory_skipped(context, "app.workspace.directory_skipped", relative, child.error().code);
            continue;
        }
        children.push_back(std::move(*child));
    }
    node.children = std::move(children);
    return node;
}

}  // namespace ombly::files

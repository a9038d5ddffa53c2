#include "document_watcher/document_watcher.h"

#include <cerrno>
#include <exception>
#include <utility>

#include "platform/log/log_sink.h"

namespace ombly::project {

namespace watch = platform::watch;

namespace {

constexpr std::string_view kLogTarget = "ombly_project::document_watcher";
constexpr std::string_view kNotAbsolute = "Document watch needs an absolute path";
constexpr std::string_view kWatcherUnavailable = "Document watcher unavailable";
constexpr std::string_view kLeasesUnavailable = "Document leases unavailable";

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const std::string& part : texts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

Status<watch::WatchError> watch_folder(watch::DirectoryWatcher& watcher, const std::string& folder) {
    // The system reads a path up to its first NUL byte, and would watch another folder.
    if (folder.find('\0') != std::string::npos) return fail(watch::watch_error_from_errno(EINVAL, folder));
    return watcher.watch(folder, watch::RecursiveMode::NonRecursive);
}

}  // namespace

struct DocumentWatcher::WatchState {
    explicit WatchState(watch::DirectoryWatcher watcher) : directories(std::move(watcher)) {}

    // Held for a whole set_watches, so that each rebuild of the watches ends before the next.
    BreakableLock lock;
    watch::DirectoryWatcher directories;  // guarded by lock
    DirectorySet watched;                 // guarded by lock; the folders whose watch was added

    void unwatch_all() {
        for (const std::string& folder : watched) {
            if (auto removed = directories.unwatch(folder); !removed)
                platform::log::warn(kLogTarget, "Could not remove document watch: " + removed.error().text());
        }
        watched.clear();
    }

    // The failure texts of the folders that could not be watched, in folder order.
    std::vector<std::string> watch_all(const DirectorySet& folders) {
        std::vector<std::string> failures;
        for (const std::string& folder : folders) {
            if (auto added = watch_folder(directories, folder); added) {
                watched.insert(folder);
            } else {
                failures.push_back(added.error().text());
            }
        }
        return failures;
    }
};

Result<DocumentWatcher, watch::WatchError> DocumentWatcher::create(DocumentChangeSink sink,
                                                                   watch::DirectoryWatcherOptions options) {
    auto table = std::make_shared<LeaseTable>();
    auto handler = [table, sink = std::move(sink)](Result<watch::WatchEvent, watch::WatchError> notice) {
        try {
            on_watch_event(*table, sink, std::move(notice));
        } catch (const std::exception& error) {
            platform::log::warn(kLogTarget, std::string("Could not report document changes: ") + error.what());
        }
    };
    auto directories = watch::DirectoryWatcher::create(std::move(handler), std::move(options));
    if (!directories) return fail(std::move(directories).error());
    return DocumentWatcher(std::move(table), std::make_unique<WatchState>(std::move(*directories)));
}

DocumentWatcher::DocumentWatcher(std::shared_ptr<LeaseTable> table, std::unique_ptr<WatchState> state)
    : table_(std::move(table)), state_(std::move(state)) {}
DocumentWatcher::DocumentWatcher(DocumentWatcher&&) noexcept = default;
DocumentWatcher& DocumentWatcher::operator=(DocumentWatcher&&) noexcept = default;
DocumentWatcher::~DocumentWatcher() = default;

Status<std::string> DocumentWatcher::set_watches(const std::string& owner, std::uint64_t generation,
                                                 std::vector<DocumentWatch> documents) {
    for (const DocumentWatch& document : documents) {
        if (!is_absolute_document_path(document.path)) return fail(std::string(kNotAbsolute));
    }
    try {
        for (DocumentWatch& document : documents) document.path = normalise_document_path(document.path);
        return replace_lease(owner, generation, std::move(documents));
    } catch (const std::exception&) {
        // Only allocation can throw here; a lock held at that moment is now marked broken.
        return fail(std::string(kWatcherUnavailable));
    }
}

Status<std::string> DocumentWatcher::replace_lease(const std::string& owner, std::uint64_t generation,
                                                  std::vector<DocumentWatch> documents) {
    BreakableLock::Guard state(state_->lock);
    if (state.broken()) return fail(std::string(kWatcherUnavailable));
    DirectorySet desired;
    {
        // Never held while watches change: adding one may wait for the event thread, which may
        // itself be waiting for this lock.
        BreakableLock::Guard leases(table_->lock);
        if (leases.broken()) return fail(std::string(kLeasesUnavailable));
        DocumentLeases& table = table_->leases;
        if (auto held = table.find(owner); held != table.end() && held->second.generation > generation) return Ok{};
        table.insert_or_assign(owner, DocumentLease{generation, std::move(documents)});
        desired = leased_directories(table);
    }
    state_->unwatch_all();
    const std::vector<std::string> failures = state_->watch_all(desired);
    if (failures.empty()) return Ok{};
    return fail(joined(failures, "; "));
}

void DocumentWatcher::on_watch_event(LeaseTable& table, const DocumentChangeSink& sink,
                                     Result<watch::WatchEvent, watch::WatchError> notice) {
    std::vector<DocumentFileChange> changes;
    {
        BreakableLock::Guard lock(table.lock);
        if (lock.broken()) return;
        if (!notice) {
            platform::log::warn(kLogTarget, "Document watch needs reconciliation: " + notice.error().text());
            changes = collect_document_changes(table.leases, {});
        } else if (notice->kind != watch::WatchEventKind::Access) {
            changes = collect_document_changes(table.leases, notice->paths);
        }
    }
    if (!sink) return;
    for (DocumentFileChange& change : changes) sink(std::move(change));
}

}  // namespace ombly::project

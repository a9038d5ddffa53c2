// The Linux backend of the directory watcher, over inotify. The event thread waits on the
// inotify descriptor and on a wake descriptor; watch requests are made directly from the
// caller's thread under the watcher's lock, which the event thread never holds while it runs
// the handler.
#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "platform/files/path_calls.h"
#include "platform/log/log_sink.h"
#include "platform/process/unique_fd.h"
#include "platform/watch/directory_watcher.h"
#include "platform/watch/watch_table.h"

namespace ombly::platform::watch {
namespace {

constexpr std::string_view kLogTarget = "ombly_platform::watch";

constexpr std::uint32_t kChangeMask = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MODIFY |
                                      IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// Subfolders are found with lstat, so a link is never followed into another tree.
constexpr std::uint32_t kSubfolderMask = kChangeMask | IN_ONLYDIR | IN_DONT_FOLLOW;

// One thing for the handler: an event, or an error when `error` is set. (Kept apart from the
// handler's result type while collecting, which is cheaper to move around.)
struct Notice {
    WatchEvent event;
    std::optional<WatchError> error;
};

void add_event(std::vector<Notice>& notices, WatchEvent event) { notices.push_back({std::move(event), std::nullopt}); }
void add_error(std::vector<Notice>& notices, WatchError error) { notices.push_back({{}, std::move(error)}); }

std::string absolute_form(const std::string& path) {
    std::string result = path;
    if (result.empty() || result.front() != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) != nullptr) result = join_path(cwd, result);
    }
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

bool is_real_folder(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::lstat(join_path(folder, entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entries of a folder, without "." and ".."; unreadable folders have none.
std::vector<std::pair<std::string, bool>> folder_entries(const std::string& folder) {
    std::vector<std::pair<std::string, bool>> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        entries.emplace_back(entry->d_name, is_real_folder(folder, *entry));
    }
    ::closedir(dir);
    return entries;
}

struct PendingMove {
    std::uint32_t cookie = 0;
    std::string path;
};

}  // namespace

class DirectoryWatcher::Core {
public:
    Core(WatchHandler handler, DirectoryWatcherOptions options, UniqueFd inotify, UniqueFd wake)
        : handler_(std::move(handler)), options_(std::move(options)), inotify_(std::move(inotify)),
          wake_(std::move(wake)) {}

    Status<WatchError> watch(const std::string& given, RecursiveMode mode);
    Status<WatchError> unwatch(const std::string& given);
    void run();
    void stop();

    std::thread thread;

private:
    int add_system_watch(const std::string& path, std::uint32_t mask);
    void remove_system_watches(const std::vector<int>& descriptors);
    std::optional<WatchError> add_tree(const std::string& folder, const std::set<std::string>& owners,
                                       bool announce, std::vector<Notice>* notices);
    std::set<std::string> recursive_owners(const WatchTable::Entry& entry) const;
    std::vector<Notice> drain();
    void translate(const inotify_event& event, std::vector<Notice>& notices);
    void moved_from(const std::string& path, bool folder, std::uint32_t cookie, std::vector<Notice>& notices);
    void moved_to(const std::string& path, const std::set<std::string>& owners, bool folder, std::uint32_t cookie,
                  std::vector<Notice>& notices);
    void flush_pending_move(std::vector<Notice>& notices);
    void rewalk_recursive_roots(std::vector<Notice>& notices);
    void deliver(Notice notice);

    WatchHandler handler_;
    DirectoryWatcherOptions options_;
    UniqueFd inotify_;
    UniqueFd wake_;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;  // guards everything below
    WatchTable table_;
    std::map<std::string, RecursiveMode> roots_;
    // Roots that are files, watched through their folder: a watch on the file itself would
    // end with the first editor that saves by renaming a new file over it.
    std::set<std::string> file_roots_;
    std::optional<PendingMove> pending_move_;

    bool reported(const WatchTable::Entry& entry, const std::string& path) const;
    Status<WatchError> watch_file(const std::string& path, RecursiveMode mode);
};

int DirectoryWatcher::Core::add_system_watch(const std::string& path, std::uint32_t mask) {
    if (options_.refuse_watch) {
        if (const int refused = options_.refuse_watch(path); refused != 0) {
            errno = refused;
            return -1;
        }
    }
    return ::inotify_add_watch(inotify_.get(), path.c_str(), mask);
}

void DirectoryWatcher::Core::remove_system_watches(const std::vector<int>& descriptors) {
    // A watch the system has already dropped (its folder was deleted) refuses with EINVAL.
    for (const int descriptor : descriptors) ::inotify_rm_watch(inotify_.get(), descriptor);
}

// Watches `folder` and every real folder below it for `owners`. When `notices` is given, the
// failures of folders other than vanished ones are reported there and, when `announce` is
// set, every entry found is reported as created: they appeared before their folder was
// watched. Returns the error that stopped the walk: the watch limit.
std::optional<WatchError> DirectoryWatcher::Core::add_tree(const std::string& folder,
                                                           const std::set<std::string>& owners, bool announce,
                                                           std::vector<Notice>* notices) {
    std::vector<std::string> stack{folder};
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        const int descriptor = add_system_watch(current, kSubfolderMask);
        if (descriptor < 0) {
            const int error = errno;
            if (error == ENOSPC) return watch_error_from_errno(error, current);
            if (notices != nullptr && error != ENOENT && error != ENOTDIR) {
                add_error(*notices, watch_error_from_errno(error, current));
            }
            continue;
        }
        for (const auto& owner : owners) table_.add(descriptor, current, owner);
        for (auto& [name, is_folder] : folder_entries(current)) {
            std::string child = join_path(current, name);
            if (announce && notices != nullptr) {
                add_event(*notices, make_watch_event(WatchEventKind::Create, ModifyKind::None, {child}));
            }
            if (is_folder) stack.push_back(std::move(child));
        }
    }
    return std::nullopt;
}

std::set<std::string> DirectoryWatcher::Core::recursive_owners(const WatchTable::Entry& entry) const {
    std::set<std::string> owners;
    for (const auto& owner : entry.owners) {
        const auto root = roots_.find(owner);
        if (root != roots_.end() && root->second == RecursiveMode::Recursive && !file_roots_.contains(owner))
            owners.insert(owner);
    }
    return owners;
}

// A change in a folder watched only for files in it counts for those files alone.
bool DirectoryWatcher::Core::reported(const WatchTable::Entry& entry, const std::string& path) const {
    for (const auto& owner : entry.owners)
        if (!file_roots_.contains(owner) || owner == path) return true;
    return false;
}

Status<WatchError> DirectoryWatcher::Core::watch_file(const std::string& path, RecursiveMode mode) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const int descriptor = add_system_watch(folder, kChangeMask | IN_ONLYDIR);
    if (descriptor < 0) return fail(watch_error_from_errno(errno, path));
    roots_[path] = mode;
    file_roots_.insert(path);
    table_.add(descriptor, folder, path);
    return Ok{};
}

Status<WatchError> DirectoryWatcher::Core::watch(const std::string& given, RecursiveMode mode) {
    const std::string path = absolute_form(given);
    std::lock_guard lock(mutex_);
    // Every path watched later is built on this one from folder listings, so this is where a
    // path text from outside is checked.
    const auto status = files::status_of(path);
    if (!status) return fail(watch_error_from_io(status.error(), path));
    const struct stat& info = *status;
    const bool is_folder = S_ISDIR(info.st_mode);
    if (const auto known = roots_.find(path);
        known != roots_.end() && (known->second != mode || file_roots_.contains(path) == is_folder)) {
        remove_system_watches(table_.release_owner(path));
        roots_.erase(known);
        file_roots_.erase(path);
    }
    if (!is_folder) return watch_file(path, mode);
    const int descriptor = add_system_watch(path, kChangeMask);
    if (descriptor < 0) return fail(watch_error_from_errno(errno, path));
    roots_[path] = mode;
    table_.add(descriptor, path, path);
    if (mode == RecursiveMode::Recursive && S_ISDIR(info.st_mode)) {
        for (const auto& [name, is_folder] : folder_entries(path)) {
            if (!is_folder) continue;
            if (auto limit = add_tree(join_path(path, name), {path}, false, nullptr)) {
                // Half a tree would miss changes without telling anyone: undo it all.
                remove_system_watches(table_.release_owner(path));
                roots_.erase(path);
                return fail(std::move(*limit));
            }
        }
    }
    return Ok{};
}

Status<WatchError> DirectoryWatcher::Core::unwatch(const std::string& given) {
    const std::string path = absolute_form(given);
    std::lock_guard lock(mutex_);
    const auto root = roots_.find(path);
    if (root == roots_.end()) {
        return fail(WatchError{WatchErrorKind::NotWatched, 0, "Path is not being watched", path});
    }
    remove_system_watches(table_.release_owner(path));
    roots_.erase(root);
    file_roots_.erase(path);
    return Ok{};
}

void DirectoryWatcher::Core::moved_from(const std::string& path, bool folder, std::uint32_t cookie,
                                        std::vector<Notice>& notices) {
    flush_pending_move(notices);
    pending_move_ = PendingMove{cookie, path};
    // The folder's watches follow it wherever it went; they are added again if it reappears
    // under a recursive watch.
    if (folder) remove_system_watches(table_.release_below(path));
}

void DirectoryWatcher::Core::moved_to(const std::string& path, const std::set<std::string>& owners, bool folder,
                                      std::uint32_t cookie, std::vector<Notice>& notices) {
    if (pending_move_ && pending_move_->cookie == cookie) {
        add_event(notices, make_watch_event(WatchEventKind::Modify, ModifyKind::RenameBoth,
                                            {std::move(pending_move_->path), path}));
        pending_move_.reset();
    } else {
        flush_pending_move(notices);
        add_event(notices, make_watch_event(WatchEventKind::Modify, ModifyKind::RenameTo, {path}));
    }
    if (folder && !owners.empty()) {
        if (auto limit = add_tree(path, owners, false, &notices)) add_error(notices, std::move(*limit));
    }
}

void DirectoryWatcher::Core::flush_pending_move(std::vector<Notice>& notices) {
    if (!pending_move_) return;
    add_event(notices, make_watch_event(WatchEventKind::Modify, ModifyKind::RenameFrom, {std::move(pending_move_->path)}));
    pending_move_.reset();
}

// After lost events, folders created meanwhile may lack their watches.
void DirectoryWatcher::Core::rewalk_recursive_roots(std::vector<Notice>& notices) {
    for (const auto& [root, mode] : roots_) {
        if (mode != RecursiveMode::Recursive) continue;
        if (auto limit = add_tree(root, {root}, false, &notices)) {
            add_error(notices, std::move(*limit));
            return;
        }
    }
}

void DirectoryWatcher::Core::translate(const inotify_event& event, std::vector<Notice>& notices) {
    if (event.mask & IN_Q_OVERFLOW) {
        flush_pending_move(notices);
        WatchEvent overflow = make_watch_event(WatchEventKind::Other, ModifyKind::None, {});
        overflow.needs_rescan = true;
        add_event(notices, std::move(overflow));
        rewalk_recursive_roots(notices);
        return;
    }
    if (event.mask & IN_IGNORED) {
        table_.forget(event.wd);
        return;
    }
    const WatchTable::Entry* entry = table_.find(event.wd);
    if (entry == nullptr) return;  // unwatched while the event was queued
    const std::string name = event.len > 0 ? std::string(event.name, ::strnlen(event.name, event.len)) : "";
    const std::string path = name.empty() ? entry->path : join_path(entry->path, name);
    if (!reported(*entry, path)) return;
    const bool folder = (event.mask & IN_ISDIR) != 0;
    const bool watched_itself = name.empty() && roots_.contains(entry->path);
    const std::set<std::string> owners = recursive_owners(*entry);
    const auto emit = [&](WatchEventKind kind, ModifyKind modify) {
        add_event(notices, make_watch_event(kind, modify, {path}));
    };

    if (!(event.mask & IN_MOVED_TO)) flush_pending_move(notices);
    if (event.mask & IN_MOVED_FROM) return moved_from(path, folder, event.cookie, notices);
    if (event.mask & IN_MOVED_TO) return moved_to(path, owners, folder, event.cookie, notices);
    if (event.mask & IN_CREATE) {
        emit(WatchEventKind::Create, ModifyKind::None);
        if (folder && !owners.empty()) {
            if (auto limit = add_tree(path, owners, true, &notices)) add_error(notices, std::move(*limit));
        }
    }
    if (event.mask & IN_MODIFY) emit(WatchEventKind::Modify, ModifyKind::Data);
    if (event.mask & IN_ATTRIB) emit(WatchEventKind::Modify, ModifyKind::Metadata);
    if (event.mask & IN_CLOSE_WRITE) emit(WatchEventKind::Access, ModifyKind::None);
    if (event.mask & IN_DELETE) emit(WatchEventKind::Remove, ModifyKind::None);
    // A subfolder's own removal or move is already reported by its parent.
    if ((event.mask & IN_DELETE_SELF) && watched_itself) emit(WatchEventKind::Remove, ModifyKind::None);
    if ((event.mask & IN_MOVE_SELF) && watched_itself) emit(WatchEventKind::Modify, ModifyKind::RenameAny);
}

std::vector<Notice> DirectoryWatcher::Core::drain() {
    std::vector<Notice> notices;
    alignas(inotify_event) char buffer[64 * 1024];
    std::lock_guard lock(mutex_);
    for (;;) {
        const ssize_t count = ::read(inotify_.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno != EAGAIN) {
            add_error(notices, watch_error_from_errno(errno, ""));
            break;
        }
        if (count <= 0) break;
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            translate(*event, notices);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // Both halves of a rename are queued together, so a lone half left when the queue is
    // empty moved to or from outside the watched folders.
    flush_pending_move(notices);
    return notices;
}

void DirectoryWatcher::Core::deliver(Notice notice) {
    try {
        if (notice.error) {
            handler_(fail(std::move(*notice.error)));
        } else {
            handler_(std::move(notice.event));
        }
    } catch (const std::exception& error) {
        log::warn(kLogTarget, std::string("A watch handler failed: ") + error.what());
    } catch (...) {
        log::warn(kLogTarget, "A watch handler failed");
    }
}

void DirectoryWatcher::Core::run() {
    while (!stopping_) {
        if (options_.before_read) options_.before_read();
        pollfd descriptors[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR) continue;
            deliver({{}, watch_error_from_errno(errno, "")});
            return;
        }
        if (stopping_) return;
        for (auto& notice : drain()) {
            if (stopping_) return;
            deliver(std::move(notice));
        }
    }
}

void DirectoryWatcher::Core::stop() {
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
}

Result<DirectoryWatcher, WatchError> DirectoryWatcher::create(WatchHandler handler, DirectoryWatcherOptions options) {
    UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify.valid()) return fail(watch_error_from_errno(errno, ""));
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake.valid()) return fail(watch_error_from_errno(errno, ""));
    auto core = std::make_shared<Core>(std::move(handler), std::move(options), std::move(inotify), std::move(wake));
    try {
        // The thread holds the core too, so that a watcher dropped by its own handler stays
        // whole until the handler returns.
        core->thread = std::thread([core] { core->run(); });
    } catch (const std::system_error& error) {
        return fail(watch_error_from_errno(error.code().value(), ""));
    }
    return DirectoryWatcher(std::move(core));
}

DirectoryWatcher::DirectoryWatcher(std::shared_ptr<Core> core) : core_(std::move(core)) {}
DirectoryWatcher::DirectoryWatcher(DirectoryWatcher&&) noexcept = default;

DirectoryWatcher& DirectoryWatcher::operator=(DirectoryWatcher&& other) noexcept {
    if (this != &other) {
        DirectoryWatcher dropped(std::move(*this));
        core_ = std::move(other.core_);
    }
    return *this;
}

DirectoryWatcher::~DirectoryWatcher() {
    if (!core_) return;
    core_->stop();
    if (core_->thread.get_id() == std::this_thread::get_id()) {
        core_->thread.detach();  // dropped by its own handler: the thread ends when it returns
    } else {
        core_->thread.join();
    }
}

Status<WatchError> DirectoryWatcher::watch(const std::string& path, RecursiveMode mode) {
    return core_->watch(path, mode);
}

Status<WatchError> DirectoryWatcher::unwatch(const std::string& path) { return core_->unwatch(path); }

}  // namespace ombly::platform::watch

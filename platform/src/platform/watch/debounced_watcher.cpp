#include "platform/watch/debounced_watcher.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/log/log_sink.h"
#include "platform/watch/debounce_queue.h"

namespace ombly::platform::watch {
namespace {

constexpr std::string_view kLogTarget = "ombly_platform::watch";

// Shared by the owner, the underlying watcher's handler and the debouncing thread, which
// outlives the owner by up to one tick.
struct DebounceState {
    DebouncedHandler handler;
    std::chrono::milliseconds debounce_time;
    std::chrono::milliseconds tick;

    std::mutex mutex;  // guards the two below
    std::condition_variable wake;
    DebounceQueue queue;
    bool stopped = false;
};

void hand_over(DebounceState& state, Result<std::vector<WatchEvent>, std::vector<WatchError>> batch) {
    try {
        state.handler(std::move(batch));
    } catch (const std::exception& error) {
        log::warn(kLogTarget, std::string("A debounced watch handler failed: ") + error.what());
    } catch (...) {
        log::warn(kLogTarget, "A debounced watch handler failed");
    }
}

// The debouncer wakes at least once a tick, and earlier when a path falls due, a little after
// it so that paths that fall due together go in one batch: a change waits at most the
// debounce time and a third of a tick, not a whole tick more.
DebounceQueue::Clock::time_point next_wake(const DebounceState& state) {
    const auto now = DebounceQueue::Clock::now();
    const auto due = state.queue.next_due(state.debounce_time);
    if (!due) return now + state.tick;
    return std::min(now + state.tick, std::max(*due, now) + state.tick / 3);
}

void run_debouncer(const std::shared_ptr<DebounceState>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait_until(lock, next_wake(*state), [&] { return state->stopped; });
        if (state->stopped) return;
        auto errors = state->queue.take_errors();
        auto events = state->queue.take_due(DebounceQueue::Clock::now(), state->debounce_time);
        lock.unlock();
        if (!errors.empty()) hand_over(*state, fail(std::move(errors)));
        if (!events.empty()) hand_over(*state, std::move(events));
        lock.lock();
    }
}

}  // namespace

class DebouncedWatcher::Impl {
public:
    Impl(std::shared_ptr<DebounceState> state, DirectoryWatcher watcher)
        : state_(std::move(state)), watcher_(std::move(watcher)) {}

    ~Impl() {
        {
            std::lock_guard lock(state_->mutex);
            state_->stopped = true;
        }
        state_->wake.notify_all();
    }

    DirectoryWatcher& watcher() { return watcher_; }

private:
    std::shared_ptr<DebounceState> state_;
    DirectoryWatcher watcher_;  // dropped before the state, after the stop mark
};

Result<DebouncedWatcher, WatchError> DebouncedWatcher::create(DebouncedHandler handler, DebounceOptions options) {
    auto state = std::make_shared<DebounceState>();
    state->handler = std::move(handler);
    state->debounce_time = options.debounce_time;
    state->tick = std::max(options.tick.value_or(options.debounce_time / 4), std::chrono::milliseconds(1));

    auto watcher = DirectoryWatcher::create(
        [state](Result<WatchEvent, WatchError> notice) {
            {
                std::lock_guard lock(state->mutex);
                if (notice) {
                    state->queue.add(std::move(notice).value(), DebounceQueue::Clock::now());
                } else {
                    state->queue.add_error(std::move(notice).error());
                }
            }
        },
        std::move(options.directory));
    if (!watcher) return fail(std::move(watcher).error());
    try {
        std::thread(run_debouncer, state).detach();
    } catch (const std::system_error& error) {
        return fail(watch_error_from_errno(error.code().value(), ""));
    }
    return DebouncedWatcher(std::make_unique<Impl>(std::move(state), std::move(watcher).value()));
}

DebouncedWatcher::DebouncedWatcher(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DebouncedWatcher::DebouncedWatcher(DebouncedWatcher&&) noexcept = default;
DebouncedWatcher& DebouncedWatcher::operator=(DebouncedWatcher&&) noexcept = default;
DebouncedWatcher::~DebouncedWatcher() = default;

Status<WatchError> DebouncedWatcher::watch(const std::string& path, RecursiveMode mode) {
    return impl_->watcher().watch(path, mode);
}

Status<WatchError> DebouncedWatcher::unwatch(const std::string& path) { return impl_->watcher().unwatch(path); }

}  // namespace ombly::platform::watch

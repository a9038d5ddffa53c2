// Worker threads draining one queue, at most a fixed number, joined by their owner: the GUI
// framework's async workers and blocking pool, and the core console driver's request workers.
// One worker starts with the pool; others start only when work waits and no worker is free.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ombly::platform {

class TaskPool {
public:
    // At most `threads` workers (one at least), each started as soon as work waits for it.
    TaskPool(std::string name, std::size_t threads);
    // Up to `eager_threads` workers start as soon as work waits; more, up to `max_threads`, only
    // when queued work has not moved for a moment because every worker is held up by a long
    // task. Short work then stays on a few threads instead of contending on many.
    TaskPool(std::string name, std::size_t eager_threads, std::size_t max_threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues work; false, with the work dropped unrun, once shutdown() has begun.
    bool submit(std::function<void()> work);
    // Lets queued work finish, then joins every worker.
    void shutdown();

private:
    // With the lock held.
    void start_worker();
    bool starved() const;
    void drain();
    void watch();

    std::string name_;
    std::size_t max_workers_;
    std::size_t eager_workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::atomic<std::size_t> queued_{0};  // the queue's length, for a look without the lock
    bool stopping_ = false;
    // Workers started but not yet running, workers taking or running work, workers waiting
    // for it, and waiting workers already woken for queued work (at most `waiting_`; a count
    // that runs low only costs a wake-up).
    std::size_t starting_ = 0;
    std::size_t awake_ = 0;
    std::size_t waiting_ = 0;
    std::size_t waking_ = 0;
    bool looking_ = false;  // a worker looks for work a while before it waits
    std::uint64_t taken_ = 0;  // pieces of work taken from the queue so far
    std::condition_variable watch_wake_;
    bool watcher_idle_ = false;
    std::thread watcher_;  // only with eager workers fewer than the most
    std::vector<std::thread> workers_;
};

}  // namespace ombly::platform

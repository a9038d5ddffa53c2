#include "platform/threads/task_pool.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

namespace ombly::platform {

namespace {

constexpr int kLooksBeforeSleep = 100;
constexpr std::chrono::milliseconds kStarvationDelay{2};

}  // namespace

TaskPool::TaskPool(std::string name, std::size_t threads) : TaskPool(std::move(name), threads, threads) {}

TaskPool::TaskPool(std::string name, std::size_t eager_threads, std::size_t max_threads)
    : name_(std::move(name)),
      max_workers_(std::max<std::size_t>(max_threads, 1)),
      eager_workers_(std::clamp<std::size_t>(eager_threads, 1, max_workers_)) {
    std::lock_guard lock(mutex_);
    start_worker();
    if (eager_workers_ < max_workers_) {
        try {
            watcher_ = std::thread([this] { watch(); });
        } catch (const std::system_error&) {
            eager_workers_ = max_workers_;  // without a watcher every worker starts on demand
        }
    }
}

TaskPool::~TaskPool() { shutdown(); }

bool TaskPool::submit(std::function<void()> work) {
    bool wake = false;
    bool watch = false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(work));
        queued_.store(queue_.size(), std::memory_order_relaxed);
        // A worker that is awake looks at the queue before it waits, so one is woken only when
        // the queue holds more work than the awake and waking workers will take.
        if (queue_.size() > awake_ + waking_ + starting_) {
            wake = waiting_ > waking_;
            if (wake) {
                ++waking_;
            } else if (workers_.size() < eager_workers_) {
                start_worker();
            } else if (workers_.size() < max_workers_ && watcher_idle_) {
                watcher_idle_ = false;
                watch = true;
            }
        }
    }
    if (wake) wake_.notify_one();
    if (watch) watch_wake_.notify_one();
    return true;
}

void TaskPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    watch_wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
    workers_.clear();
}

bool TaskPool::starved() const {
    return queue_.size() > awake_ + waking_ + starting_ && waiting_ <= waking_ && workers_.size() < max_workers_;
}

void TaskPool::watch() {
    pthread_setname_np(pthread_self(), (name_ + "-watch").substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!starved()) {
            watcher_idle_ = true;
            watch_wake_.wait(lock, [this] { return stopping_ || !watcher_idle_; });
            watcher_idle_ = false;
        }
        // Busy workers that take queued work keep up; when none has taken any for a while,
        // they are held up by long tasks and one more worker starts. Once woken, the watcher
        // looks at least once more before it sleeps, which bounds the wake-ups it costs.
        const std::uint64_t taken = taken_;
        watch_wake_.wait_for(lock, kStarvationDelay, [this] { return stopping_; });
        if (!stopping_ && taken_ == taken && starved()) start_worker();
    }
}

void TaskPool::start_worker() {
    ++starting_;
    try {
        workers_.emplace_back([this] { drain(); });
    } catch (const std::system_error&) {
        --starting_;  // the workers there are take the work
    }
}

void TaskPool::drain() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    --starting_;
    ++awake_;
    for (;;) {
        if (queue_.empty() && !stopping_ && !looking_) {
            // Work often follows work: one worker that just finished looks again for a moment
            // before it sleeps, and, being awake meanwhile, spares the submitter a wake-up.
            looking_ = true;
            lock.unlock();
            for (int look = 0; look < kLooksBeforeSleep && queued_.load(std::memory_order_relaxed) == 0; ++look)
                std::this_thread::yield();
            lock.lock();
            looking_ = false;
        }
        while (queue_.empty() && !stopping_) {
            --awake_;
            ++waiting_;
            wake_.wait(lock);
            --waiting_;
            ++awake_;
            // A spurious wake-up lowers the count as well, which costs at most one extra wake-up.
            if (waking_ > 0) --waking_;
        }
        if (queue_.empty()) break;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        ++taken_;
        queued_.store(queue_.size(), std::memory_order_relaxed);
        // A worker running a task takes no queued work until it ends, so it does not count as
        // awake: work submitted meanwhile wakes or starts another worker.
        --awake_;
        lock.unlock();
        // A task's failure ends at its own edge; the pool keeps serving.
        try {
            work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[%s] task failed: %s\n", name_.c_str(), error.what());
        } catch (...) {
            std::fprintf(stderr, "[%s] task failed\n", name_.c_str());
        }
        work = nullptr;  // the task's captures go before the lock is taken again
        lock.lock();
        ++awake_;
    }
    --awake_;
}

}  // namespace ombly::platform

#include "platform/gui/task_pool.h"

#include <pthread.h>

#include <cstdio>
#include <exception>

namespace ombly::gui {

TaskPool::TaskPool(std::string name, std::size_t threads) : name_(std::move(name)) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { drain(); });
}

TaskPool::~TaskPool() { shutdown(); }

bool TaskPool::submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
}

void TaskPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
    workers_.clear();
}

void TaskPool::drain() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // A task's failure ends at its own edge; the pool keeps serving.
        try {
            work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[%s] task failed: %s\n", name_.c_str(), error.what());
        } catch (...) {
            std::fprintf(stderr, "[%s] task failed\n", name_.c_str());
        }
    }
}

}  // namespace ombly::gui

// A fixed set of worker threads draining one queue: the async runtime's workers and its
// blocking pool are two of these.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ombly::gui {

class TaskPool {
public:
    TaskPool(std::string name, std::size_t threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues work; false, with the work dropped unrun, once shutdown() has begun.
    bool submit(std::function<void()> work);
    // Lets queued work finish, then joins every worker.
    void shutdown();

private:
    void drain();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace ombly::gui

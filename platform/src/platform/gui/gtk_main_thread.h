// The GTK main thread as seen from any thread: work posted to its loop, work run there with
// the caller waiting for the result, and repeating timers.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace ombly::gui {

class GtkMainThread {
public:
    // The constructing thread is the main thread.
    GtkMainThread() : id_(std::this_thread::get_id()) {}

    void post(std::function<void()> work) const;

    // Runs `work` on the main thread (at once when called there) and waits for its result.
    template <typename T>
    T run(std::function<T()> work) const {
        if (std::this_thread::get_id() == id_) return work();
        auto result = std::make_shared<std::promise<T>>();
        auto future = result->get_future();
        post([result, work = std::move(work)] { result->set_value(work()); });
        return future.get();
    }

    // Calls `work` every `interval_ms` on the main thread for as long as it answers true.
    void every(unsigned interval_ms, std::function<bool()> work) const;

private:
    std::thread::id id_;
};

}  // namespace ombly::gui

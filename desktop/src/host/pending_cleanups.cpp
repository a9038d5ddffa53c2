#include "host/pending_cleanups.h"

#include <condition_variable>
#include <mutex>

namespace ombly::desktop::pending_cleanups {

namespace {

struct Counter {
    std::mutex lock;
    std::uint64_t count = 0;
    std::condition_variable idle;
};

Counter& counter() {
    static Counter shared;
    return shared;
}

}  // namespace

void add(std::uint64_t n) {
    std::lock_guard lock(counter().lock);
    counter().count += n;
}

void finish_one() {
    {
        std::lock_guard lock(counter().lock);
        if (counter().count > 0) --counter().count;
    }
    counter().idle.notify_all();
}

bool wait_idle(std::chrono::steady_clock::duration limit) {
    std::unique_lock lock(counter().lock);
    return counter().idle.wait_for(lock, limit, [] { return counter().count == 0; });
}

std::uint64_t count() {
    std::lock_guard lock(counter().lock);
    return counter().count;
}

}  // namespace ombly::desktop::pending_cleanups

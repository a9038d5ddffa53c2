// A mutex that remembers when an operation ended by an exception while holding it. The state
// it guards may then be half changed, so every later holder is told the lock is broken and
// keeps its hands off that state instead of trusting it.
#pragma once

#include <exception>
#include <mutex>

namespace ombly::project {

class BreakableLock {
public:
    class Guard {
    public:
        explicit Guard(BreakableLock& lock)
            : lock_(lock), held_(lock.mutex_), exceptions_(std::uncaught_exceptions()) {}
        ~Guard() {
            if (std::uncaught_exceptions() > exceptions_) lock_.broken_ = true;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        bool broken() const { return lock_.broken_; }

    private:
        BreakableLock& lock_;
        std::lock_guard<std::mutex> held_;  // released after the destructor's body has run
        int exceptions_;
    };

private:
    std::mutex mutex_;
    bool broken_ = false;  // guarded by mutex_
};

}  // namespace ombly::project

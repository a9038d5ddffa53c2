// A mutex that remembers that a holder failed while holding it. What it guards may then be
// half-changed, so later holders are told, and each decides how to answer (most turn it into
// their command's error). A holder fails by leaving through an exception, or by saying so.
#pragma once

#include <mutex>

#include "base/result.h"

namespace ombly::desktop {

class MarkedMutex {
public:
    // Holds the mutex until it ends. Ending while an exception that began after the lock was
    // taken unwinds marks the mutex, as does `mark_failed`.
    class Guard {
    public:
        Guard(Guard&& other) noexcept = default;
        Guard& operator=(Guard&&) = delete;
        ~Guard();

        void mark_failed() { failed_ = true; }

    private:
        friend class MarkedMutex;
        explicit Guard(MarkedMutex& owner);

        MarkedMutex* owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_at_start_;
        bool failed_ = false;
    };

    // The lock was taken, but an earlier holder failed; dropping it releases the lock.
    struct Marked {
        Guard guard;
    };

    using Locked = Result<Guard, Marked>;

    MarkedMutex() = default;
    MarkedMutex(const MarkedMutex&) = delete;
    MarkedMutex& operator=(const MarkedMutex&) = delete;

    // Waits for the mutex; the guard, or, once a holder has failed, the guard as `Marked`.
    Locked lock();

private:
    std::mutex mutex_;
    bool marked_ = false;  // guarded by mutex_; never cleared
};

}  // namespace ombly::desktop

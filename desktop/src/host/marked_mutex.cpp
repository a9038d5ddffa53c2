#include "host/marked_mutex.h"

#include <exception>

namespace ombly::desktop {

MarkedMutex::Guard::Guard(MarkedMutex& owner)
    : owner_(&owner), lock_(owner.mutex_), exceptions_at_start_(std::uncaught_exceptions()) {}

MarkedMutex::Guard::~Guard() {
    if (!lock_.owns_lock()) return;  // moved from
    if (failed_ || std::uncaught_exceptions() > exceptions_at_start_) owner_->marked_ = true;
}

MarkedMutex::Locked MarkedMutex::lock() {
    Guard guard(*this);
    if (marked_) return fail(Marked{std::move(guard)});
    return guard;
}

}  // namespace ombly::desktop

#include "host/lock_failure_errors.h"

#include <string_view>

namespace ombly::desktop {
namespace {

Result<MarkedMutex::Guard, std::string> guard_or(MarkedMutex::Locked locked, std::string_view error) {
    if (locked) return std::move(locked).value();
    {
        const MarkedMutex::Marked released = std::move(locked).error();
    }
    return fail(std::string(error));
}

}  // namespace

Result<MarkedMutex::Guard, std::string> lock_install_state(MarkedMutex::Locked locked) {
    return guard_or(std::move(locked), "Install state unavailable");
}

Result<MarkedMutex::Guard, std::string> lock_ai_commit_requests(MarkedMutex::Locked locked) {
    return guard_or(std::move(locked), "AI_COMMIT_INTERNAL_ERROR");
}

}  // namespace ombly::desktop

#include "protocol/cancellation.h"

#include <algorithm>

namespace ombly::cancellation {

std::optional<Clock::time_point> deadline_after(Clock::time_point start, std::optional<std::uint64_t> timeout_ms) {
    if (!timeout_ms || *timeout_ms == 0) return std::nullopt;
    using std::chrono::milliseconds;
    const auto headroom = std::chrono::duration_cast<milliseconds>(Clock::time_point::max() - start).count();
    if (*timeout_ms >= static_cast<std::uint64_t>(headroom)) return Clock::time_point::max();
    return start + milliseconds(static_cast<milliseconds::rep>(*timeout_ms));
}

OperationGuard::OperationGuard(OperationRegistry& registry, std::optional<std::string> key, OperationContext context)
    : registry_(&registry), key_(std::move(key)), context_(std::move(context)) {}

OperationGuard::OperationGuard(OperationGuard&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)),
      key_(std::move(other.key_)),
      context_(std::move(other.context_)) {}

OperationGuard::~OperationGuard() {
    if (registry_ && key_) registry_->remove(*key_, context_.flag);
}

OperationGuard OperationRegistry::register_operation(std::optional<std::string> key,
                                                     std::optional<std::uint64_t> timeout_ms) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    const auto registered_at = Clock::now();
    if (key) {
        std::lock_guard lock(mutex_);
        flags_[*key].push_back(flag);
    }
    return OperationGuard(*this, std::move(key),
                          OperationContext{std::move(flag), deadline_after(registered_at, timeout_ms)});
}

void OperationRegistry::remove(const std::string& key, const CancelFlag& flag) {
    std::lock_guard lock(mutex_);
    const auto entry = flags_.find(key);
    if (entry == flags_.end()) return;
    std::erase_if(entry->second, [&flag](const CancelFlag& held) { return held == flag; });
    if (entry->second.empty()) flags_.erase(entry);
}

bool OperationRegistry::cancel_operation(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto entry = flags_.find(key);
    if (entry == flags_.end() || entry->second.empty()) return false;
    entry->second.back()->store(true, std::memory_order_relaxed);
    return true;
}

std::size_t OperationRegistry::registered_key_count() const {
    std::lock_guard lock(mutex_);
    return flags_.size();
}

CoreStatus check_operation(const OperationContext& operation) {
    if (!operation.flag) return Ok{};
    if (operation.flag->load(std::memory_order_relaxed)) {
        return fail(CoreError::make(CoreErrorCode::Cancelled, "Operation was cancelled"));
    }
    if (operation.deadline && Clock::now() >= *operation.deadline) {
        operation.flag->store(true, std::memory_order_relaxed);
        return fail(CoreError::make(CoreErrorCode::TimedOut, "Operation timed out"));
    }
    return Ok{};
}

}  // namespace ombly::cancellation

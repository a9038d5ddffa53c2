#include "protocol/cancellation.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ombly::cancellation {

namespace {

struct Registry {
    std::mutex mutex;
    // Several running requests may share a key; the list keeps registration order.
    std::unordered_map<std::string, std::vector<CancelFlag>> flags;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

thread_local std::optional<OperationContext> current_context;

}  // namespace

std::optional<Clock::time_point> deadline_after(Clock::time_point start, std::optional<std::uint64_t> timeout_ms) {
    if (!timeout_ms || *timeout_ms == 0) return std::nullopt;
    using std::chrono::milliseconds;
    const auto headroom = std::chrono::duration_cast<milliseconds>(Clock::time_point::max() - start).count();
    if (*timeout_ms >= static_cast<std::uint64_t>(headroom)) return Clock::time_point::max();
    return start + milliseconds(static_cast<milliseconds::rep>(*timeout_ms));
}

OperationGuard::OperationGuard(std::optional<std::string> key, std::optional<OperationContext> previous, CancelFlag flag)
    : key_(std::move(key)), previous_(std::move(previous)), flag_(std::move(flag)) {}

OperationGuard::OperationGuard(OperationGuard&& other) noexcept
    : key_(std::move(other.key_)),
      previous_(std::move(other.previous_)),
      flag_(std::move(other.flag_)),
      active_(other.active_) {
    other.active_ = false;
}

OperationGuard::~OperationGuard() {
    if (!active_) return;
    current_context = std::move(previous_);
    if (!key_) return;
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    const auto entry = table.flags.find(*key_);
    if (entry == table.flags.end()) return;
    std::erase_if(entry->second, [this](const CancelFlag& flag) { return flag == flag_; });
    if (entry->second.empty()) table.flags.erase(entry);
}

OperationGuard register_operation(std::optional<std::string> key, std::optional<std::uint64_t> timeout_ms) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    const auto registered_at = Clock::now();
    if (key) {
        Registry& table = registry();
        std::lock_guard lock(table.mutex);
        table.flags[*key].push_back(flag);
    }
    auto previous = replace_current(OperationContext{flag, deadline_after(registered_at, timeout_ms)});
    return OperationGuard(std::move(key), std::move(previous), std::move(flag));
}

bool cancel_operation(const std::string& key) {
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    const auto entry = table.flags.find(key);
    if (entry == table.flags.end() || entry->second.empty()) return false;
    entry->second.back()->store(true, std::memory_order_relaxed);
    return true;
}

CoreStatus check_current_operation() {
    if (!current_context) return Ok{};
    const OperationContext& context = *current_context;
    if (context.flag->load(std::memory_order_relaxed)) {
        return fail(CoreError::make(CoreErrorCode::Cancelled, "Operation was cancelled"));
    }
    if (context.deadline && Clock::now() >= *context.deadline) {
        context.flag->store(true, std::memory_order_relaxed);
        return fail(CoreError::make(CoreErrorCode::TimedOut, "Operation timed out"));
    }
    return Ok{};
}

std::optional<OperationContext> replace_current(std::optional<OperationContext> context) {
    std::swap(current_context, context);
    return context;
}

void restore_operation_scope(std::optional<OperationContext> saved) { current_context = std::move(saved); }

std::size_t registered_key_count() {
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    return table.flags.size();
}

}  // namespace ombly::cancellation

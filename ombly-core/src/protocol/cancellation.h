// Cooperative cancellation of core requests. Each dispatched request runs under an operation
// context (a shared cancel flag and an optional deadline) that travels in its request context;
// requests with a key are also entered in their core's operation registry, through which
// another thread flags them. Long-running work calls check_operation between steps.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "protocol/core_error.h"

namespace ombly::cancellation {

using Clock = std::chrono::steady_clock;
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// No flag: work that serves no request, whose checks always succeed.
struct OperationContext {
    CancelFlag flag;
    std::optional<Clock::time_point> deadline;
};

// The deadline `timeout_ms` after `start`; a timeout too large for the clock saturates to the
// latest representable instant, and 0 means no deadline.
std::optional<Clock::time_point> deadline_after(Clock::time_point start, std::optional<std::uint64_t> timeout_ms);

class OperationRegistry;

// Owns one registration: ending it removes the request's flag from the registry.
class OperationGuard {
public:
    OperationGuard(OperationGuard&& other) noexcept;
    OperationGuard& operator=(OperationGuard&&) = delete;
    OperationGuard(const OperationGuard&) = delete;
    ~OperationGuard();

    const CancelFlag& flag() const { return context_.flag; }
    // The request's operation context: its flag and deadline.
    const OperationContext& context() const { return context_; }

private:
    friend class OperationRegistry;
    OperationGuard(OperationRegistry& registry, std::optional<std::string> key, OperationContext context);

    OperationRegistry* registry_;
    std::optional<std::string> key_;
    OperationContext context_;
};

// The running requests of one core by key. Several running requests may share a key; each
// key's list keeps registration order, and a key is present only while its list is not empty.
class OperationRegistry {
public:
    OperationRegistry() = default;
    OperationRegistry(const OperationRegistry&) = delete;
    OperationRegistry& operator=(const OperationRegistry&) = delete;

    // A fresh flag, entered under `key` when there is one, with the deadline `timeout_ms` from now.
    OperationGuard register_operation(std::optional<std::string> key, std::optional<std::uint64_t> timeout_ms);

    // Flags the most recently registered running request under `key`; answers whether one was found.
    bool cancel_operation(const std::string& key);

    // The number of keys in the registry (for tests and diagnostics).
    std::size_t registered_key_count() const;

private:
    friend class OperationGuard;
    void remove(const std::string& key, const CancelFlag& flag);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::vector<CancelFlag>> flags_;
};

// Succeeds without a flag; fails with `cancelled` or `timed_out` (which also sets the flag,
// so later checks report `cancelled`).
CoreStatus check_operation(const OperationContext& operation);

// Runs `step` with a fresh context in `operation` that has its own deadline and is entered in
// no registry; the outer context (and so its cancellation) is put back once the step has returned.
template <typename Step>
auto with_operation_deadline(OperationContext& operation, Clock::duration budget, Step&& step) {
    struct Restore {
        OperationContext& slot;
        OperationContext saved;
        ~Restore() { slot = std::move(saved); }
    } restore{operation, std::exchange(operation, OperationContext{std::make_shared<std::atomic<bool>>(false),
                                                                   Clock::now() + budget})};
    return step();
}

}  // namespace ombly::cancellation

// Cooperative cancellation of core requests. Each dispatched request runs under an operation
// context (a shared cancel flag and an optional deadline) held in a per-thread slot; requests
// with a key are also entered in the process-wide registry, through which another thread
// flags them. Long-running work calls check_current_operation between steps.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "protocol/core_error.h"

namespace ombly::cancellation {

using Clock = std::chrono::steady_clock;
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

struct OperationContext {
    CancelFlag flag;
    std::optional<Clock::time_point> deadline;
};

// The deadline `timeout_ms` after `start`; a timeout too large for the clock saturates to the
// latest representable instant, and 0 means no deadline.
std::optional<Clock::time_point> deadline_after(Clock::time_point start, std::optional<std::uint64_t> timeout_ms);

// Owns one registration: ending it restores the thread's previous context and removes the
// request's flag from the registry.
class OperationGuard {
public:
    OperationGuard(OperationGuard&& other) noexcept;
    OperationGuard& operator=(OperationGuard&&) = delete;
    OperationGuard(const OperationGuard&) = delete;
    ~OperationGuard();

    const CancelFlag& flag() const { return flag_; }

private:
    friend OperationGuard register_operation(std::optional<std::string>, std::optional<std::uint64_t>);
    OperationGuard(std::optional<std::string> key, std::optional<OperationContext> previous, CancelFlag flag);

    std::optional<std::string> key_;
    std::optional<OperationContext> previous_;
    CancelFlag flag_;
    bool active_ = true;
};

OperationGuard register_operation(std::optional<std::string> key, std::optional<std::uint64_t> timeout_ms);

// Flags the most recently registered running request under `key`; answers whether one was found.
bool cancel_operation(const std::string& key);

// Succeeds outside requests; fails with `cancelled` or `timed_out` (which also sets the flag,
// so later checks report `cancelled`).
CoreStatus check_current_operation();

// Swaps `context` into the calling thread's slot and returns what was there.
std::optional<OperationContext> replace_current(std::optional<OperationContext> context);
void restore_operation_scope(std::optional<OperationContext> saved);

// Runs `step` under a fresh context with its own deadline, entered in no registry; the outer
// request's cancellation is seen again once the step has returned.
template <typename Step>
auto with_operation_deadline(Clock::duration budget, Step&& step) {
    OperationContext fresh{std::make_shared<std::atomic<bool>>(false), Clock::now() + budget};
    struct Restore {
        std::optional<OperationContext> saved;
        ~Restore() { restore_operation_scope(std::move(saved)); }
    } restore{replace_current(std::move(fresh))};
    return step();
}

// The number of keys in the registry (for tests and diagnostics).
std::size_t registered_key_count();

}  // namespace ombly::cancellation

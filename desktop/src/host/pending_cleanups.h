// The count of background clean-up tasks that shutdown waits for, with a deadline.
#pragma once

#include <chrono>
#include <cstdint>

namespace ombly::desktop::pending_cleanups {

void add(std::uint64_t n);
// One task finished; a finish without a matching add is absorbed at zero.
void finish_one();
// True when the count reached zero before the deadline.
bool wait_idle(std::chrono::steady_clock::duration limit);
std::uint64_t count();

}  // namespace ombly::desktop::pending_cleanups

// Threads as the system runs them: their names in process listings and debuggers, and work
// that needs a larger stack than the default.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace ombly::platform::system {

// Names the calling thread; the system keeps at most 15 bytes of the name.
void name_current_thread(const std::string& name);

// Runs `work` on a new thread named `name` with a stack of `stack_bytes` and waits for it to
// end. False when the thread could not be started (`work` did not run).
bool run_on_large_stack(const std::string& name, std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace ombly::platform::system

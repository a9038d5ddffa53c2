// A fixed point inside an operation: every file of one folder that is opened for reading is
// held open-pending while an action runs, so a test can change the folder between two steps
// of the operation without racing it. Uses fanotify permission events, which need
// CAP_SYS_ADMIN; without it the interceptor is not armed and the test skips.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "platform/process/unique_fd.h"

namespace ombly::platform::testing {

class OpenInterceptor {
public:
    // `action` runs for each open, on the interceptor's thread, before the open returns to
    // the opener. (The opened file's name is not passed: paths near the length limit have
    // no name that the system can report.)
    OpenInterceptor(const std::string& folder, std::function<void()> action);
    ~OpenInterceptor();
    OpenInterceptor(const OpenInterceptor&) = delete;
    OpenInterceptor& operator=(const OpenInterceptor&) = delete;

    bool armed() const { return thread_.joinable(); }

private:
    void serve();

    std::function<void()> action_;
    UniqueFd events_;
    UniqueFd stop_;
    std::thread thread_;
};

}  // namespace ombly::platform::testing

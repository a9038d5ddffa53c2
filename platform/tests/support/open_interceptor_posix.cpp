#include "support/open_interceptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace ombly::platform::testing {

OpenInterceptor::OpenInterceptor(const std::string& folder, std::function<void()> action)
    : action_(std::move(action)),
      events_(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC)),
      stop_(::eventfd(0, EFD_CLOEXEC)) {
    if (!events_.valid() || !stop_.valid()) return;
    if (::fanotify_mark(events_.get(), FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

OpenInterceptor::~OpenInterceptor() {
    if (!thread_.joinable()) return;
    const std::uint64_t one = 1;
    (void)::write(stop_.get(), &one, sizeof one);
    thread_.join();
    // Closing the fanotify descriptor allows any open still pending.
}

void OpenInterceptor::serve() {
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{events_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno == EINTR) continue;
        if (fds[1].revents != 0) return;
        const ssize_t length = ::read(events_.get(), buffer, sizeof buffer);
        if (length <= 0) continue;
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0) continue;
            UniqueFd opened(event->fd);
            action_();
            const fanotify_response allow{opened.get(), FAN_ALLOW};
            (void)::write(events_.get(), &allow, sizeof allow);
        }
    }
}

}  // namespace ombly::platform::testing

#include "platform/process/output_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace ombly::platform {

OutputPipe::OutputPipe(UniqueFd pipe) : pipe_(std::move(pipe)) {
    // Should the switch fail, read_some waits for the pipe instead.
    const int flags = ::fcntl(pipe_.get(), F_GETFL);
    if (flags >= 0) ::fcntl(pipe_.get(), F_SETFL, flags & ~O_NONBLOCK);
}

IoResult<std::size_t> OutputPipe::read_some(std::span<char> buffer) {
    while (true) {
        const ssize_t n = ::read(pipe_.get(), buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return fail(last_io_error());
        pollfd entry{pipe_.get(), POLLIN, 0};
        ::poll(&entry, 1, -1);
    }
}

}  // namespace ombly::platform

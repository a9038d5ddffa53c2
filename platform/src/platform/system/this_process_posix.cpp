#include "platform/system/this_process.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/path_calls.h"

namespace ombly::platform::system {

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

std::uint32_t current_user_id() { return static_cast<std::uint32_t>(::getuid()); }

bool is_privileged() { return ::geteuid() == 0; }

IoResult<std::string> current_executable_path() { return files::read_link("/proc/self/exe"); }

IoStatus write_standard_output(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail(last_io_error());
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Ok{};
}

IoStatus fill_random(std::span<unsigned char> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(last_io_error());
        }
        filled += static_cast<std::size_t>(got);
    }
    return Ok{};
}

}  // namespace ombly::platform::system

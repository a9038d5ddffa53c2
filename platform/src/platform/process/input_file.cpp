#include "platform/process/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/files/path_calls.h"
#include "platform/process/cleanup_failures.h"

namespace ombly::platform {
namespace {

constexpr int kAttempts = 32;
std::atomic<std::uint64_t> input_counter{0};

IoStatus write_all(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(last_io_error());
        }
        if (written == 0) return fail(io_error(IoErrorKind::WriteZero, "failed to write whole buffer"));
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return Ok{};
}

}  // namespace

std::string temporary_directory() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && tmp[0] == '/') return tmp;
    return "/tmp";
}

IoResult<InputFile> InputFile::create(std::span<const char> bytes) {
    const std::string directory = temporary_directory();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::uint64_t counter = input_counter.fetch_add(1, std::memory_order_relaxed);
        std::string path = directory + "/ombly-git-input-" + std::to_string(::getpid()) + "-" + std::to_string(counter);
        auto fd = files::open_path(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (!fd) {
            if (fd.error().os_code == EEXIST) continue;
            return fail(std::move(fd).error());
        }
        InputFile file(std::move(path), std::move(fd).value());
        if (auto written = write_all(file.fd(), bytes); !written) return fail(written.error());
        if (::lseek(file.fd(), 0, SEEK_SET) != 0) return fail(last_io_error());
        return file;
    }
    return fail(io_error(IoErrorKind::AlreadyExists, "Could not allocate Git input"));
}

InputFile::~InputFile() {
    if (!path_.empty()) remove_input_file(path_);
}

void remove_input_file(const std::string& path) {
    auto removed = files::remove_file(path);
    if (removed || removed.error().os_code == ENOENT) return;
    emit_cleanup_failure("input_cleanup", removed.error());
}

}  // namespace ombly::platform

#include "logging/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombly::logging {

namespace {

// Writes all of `bytes`, retrying interrupted writes; errno of the failed write, or 0.
int write_every_byte(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

std::string os_error_text(int error_number) {
    return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")";
}

std::string os_error_text(const std::error_code& error) {
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return os_error_text(error.value());
    return error.message();
}

std::error_code create_private_directories(const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const auto& part : directory) {
        partial /= part;
        if (partial.empty() || partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0) continue;
        const int error = errno;
        if (error == EEXIST) {
            struct stat info{};
            if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            return std::error_code(ENOTDIR, std::generic_category());
        }
        return std::error_code(error, std::generic_category());
    }
    return {};
}

Result<BufferedLogFile, int> BufferedLogFile::open_for_append(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return fail(errno);
    return BufferedLogFile(descriptor);
}

BufferedLogFile::BufferedLogFile(BufferedLogFile&& other) noexcept
    : descriptor_(other.descriptor_), buffer_(std::move(other.buffer_)) {
    other.descriptor_ = -1;
    other.buffer_.clear();
}

BufferedLogFile& BufferedLogFile::operator=(BufferedLogFile&& other) noexcept {
    if (this != &other) {
        close_quietly();
        descriptor_ = other.descriptor_;
        buffer_ = std::move(other.buffer_);
        other.descriptor_ = -1;
        other.buffer_.clear();
    }
    return *this;
}

BufferedLogFile::~BufferedLogFile() { close_quietly(); }

void BufferedLogFile::close_quietly() {
    if (descriptor_ < 0) return;
    (void)flush();
    ::close(descriptor_);
    descriptor_ = -1;
}

int BufferedLogFile::write_all(std::string_view bytes) { return write_every_byte(descriptor_, bytes); }

int BufferedLogFile::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) {
        if (int error = flush()) return error;
    }
    if (bytes.size() >= kBufferSize) return write_all(bytes);
    if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
    buffer_.append(bytes);
    return 0;
}

int BufferedLogFile::flush() {
    if (buffer_.empty()) return 0;
    const int error = write_all(buffer_);
    // Like a buffered writer, what could not be written stays in the buffer for the next try.
    if (error == 0) buffer_.clear();
    return error;
}

std::uint64_t BufferedLogFile::current_length() const {
    struct stat info{};
    if (::fstat(descriptor_, &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

int append_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return errno;
    const int error = write_every_byte(descriptor, bytes);
    ::close(descriptor);
    return error;
}

int write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return errno;
    int error = write_every_byte(descriptor, bytes);
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
}

int replace_durably(const std::filesystem::path& staged, const std::filesystem::path& target) {
    if (const int descriptor = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC); descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) return errno;
    const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
    if (const int descriptor = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
    return 0;
}

}  // namespace ombly::logging

#include "logging/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fs/path_calls.h"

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

namespace pfs = platform::fs;

// Opens `path`; the descriptor (released to the caller), or the errno value of the failure.
Result<int, int> open_descriptor(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    auto opened = pfs::open_path(path.string(), flags, mode);
    if (!opened) return fail(platform::error_number(opened.error()));
    return opened->release();
}

void sync_path(const std::filesystem::path& path, int flags) {
    if (auto opened = pfs::open_path(path.string(), O_RDONLY | flags)) ::fsync(opened->get());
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
        auto made = pfs::make_directory(partial.string(), 0700);
        if (made) continue;
        const int error = platform::error_number(made.error());
        if (error == EEXIST) {
            const auto info = pfs::status_of(partial.string());
            if (info && S_ISDIR(info->st_mode)) continue;
            return std::error_code(ENOTDIR, std::generic_category());
        }
        return std::error_code(error, std::generic_category());
    }
    return {};
}

Result<BufferedLogFile, int> BufferedLogFile::open_for_append(const std::filesystem::path& path) {
    auto descriptor = open_descriptor(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!descriptor) return fail(descriptor.error());
    return BufferedLogFile(*descriptor);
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
    auto descriptor = open_descriptor(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!descriptor) return descriptor.error();
    const int error = write_every_byte(*descriptor, bytes);
    ::close(*descriptor);
    return error;
}

int write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    auto descriptor = open_descriptor(path, O_WRONLY | O_TRUNC | O_CREAT, 0600);
    if (!descriptor) return descriptor.error();
    int error = write_every_byte(*descriptor, bytes);
    if (::close(*descriptor) != 0 && error == 0) error = errno;
    return error;
}

int replace_durably(const std::filesystem::path& staged, const std::filesystem::path& target) {
    sync_path(staged, 0);
    if (auto renamed = pfs::rename_path(staged.string(), target.string()); !renamed)
        return platform::error_number(renamed.error());
    sync_path(target.parent_path().empty() ? "." : target.parent_path(), O_DIRECTORY);
    return 0;
}

}  // namespace ombly::logging

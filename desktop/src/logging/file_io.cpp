#include "logging/file_io.h"

#include <cerrno>
#include <cstring>

#include "platform/files/atomic_replace.h"
#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"

namespace ombly::logging {

namespace pfs = platform::files;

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
            const auto info = pfs::file_status(partial.string());
            if (info && info->is_directory()) continue;
            return std::error_code(ENOTDIR, std::generic_category());
        }
        return std::error_code(error, std::generic_category());
    }
    return {};
}

Result<BufferedLogFile, int> BufferedLogFile::open_for_append(const std::filesystem::path& path) {
    auto file = pfs::OpenFile::open(path.string(), pfs::OpenMode::AppendPrivate);
    if (!file) return fail(platform::error_number(file.error()));
    return BufferedLogFile(std::move(file).value());
}

BufferedLogFile::BufferedLogFile(BufferedLogFile&& other) noexcept
    : file_(std::move(other.file_)), buffer_(std::move(other.buffer_)) {
    other.buffer_.clear();
}

BufferedLogFile& BufferedLogFile::operator=(BufferedLogFile&& other) noexcept {
    if (this != &other) {
        close_quietly();
        file_ = std::move(other.file_);
        buffer_ = std::move(other.buffer_);
        other.buffer_.clear();
    }
    return *this;
}

BufferedLogFile::~BufferedLogFile() { close_quietly(); }

void BufferedLogFile::close_quietly() {
    if (!file_.is_open()) return;
    (void)flush();
    (void)file_.close();
}

int BufferedLogFile::write_all(std::string_view bytes) {
    auto written = file_.write_all(bytes);
    return written ? 0 : platform::error_number(written.error());
}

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
    const auto info = file_.status();
    return info ? info->size : 0;
}

int append_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    auto file = pfs::OpenFile::open(path.string(), pfs::OpenMode::AppendPrivate);
    if (!file) return platform::error_number(file.error());
    auto written = file->write_all(bytes);
    return written ? 0 : platform::error_number(written.error());
}

int write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    auto file = pfs::OpenFile::open(path.string(), pfs::OpenMode::TruncatePrivate);
    if (!file) return platform::error_number(file.error());
    auto written = file->write_all(bytes);
    auto closed = file->close();
    if (!written) return platform::error_number(written.error());
    return closed ? 0 : platform::error_number(closed.error());
}

int replace_contents_durably(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    auto directory = pfs::open_directory(folder.string());
    if (!directory) return directory.error();
    if (auto replaced = pfs::replace_file(directory->get(), target.filename().string(), bytes); !replaced)
        return replaced.error();
    // The replacement keeps the bits of the file it replaced; these files are the owner's alone.
    (void)pfs::change_mode(target.string(), 0600);
    pfs::sync_folder(folder.string());
    return 0;
}

int replace_durably(const std::filesystem::path& staged, const std::filesystem::path& target) {
    if (auto file = pfs::OpenFile::open(staged.string(), pfs::OpenMode::Read)) (void)file->sync();
    if (auto renamed = pfs::rename_path(staged.string(), target.string()); !renamed)
        return platform::error_number(renamed.error());
    pfs::sync_folder(target.parent_path().empty() ? "." : target.parent_path().string());
    return 0;
}

}  // namespace ombly::logging

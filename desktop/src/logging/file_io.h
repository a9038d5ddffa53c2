// The small file steps of the log: private folders (0700) and files (0600), appending
// through an 8 KiB buffer, atomic replacement, and the error texts the log reports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.h"
#include "platform/files/open_file.h"

namespace ombly::logging {

// "<description> (os error <n>)", the form every file failure of the log ends with.
std::string os_error_text(int error_number);
std::string os_error_text(const std::error_code& error);

// Creates the folder and its missing ancestors, each new one readable by the owner only.
std::error_code create_private_directories(const std::filesystem::path& directory);

// An append-only file with an 8192-byte write buffer; closing writes the buffer out (errors
// ignored). Move-only owner of its file.
class BufferedLogFile {
public:
    static constexpr std::size_t kBufferSize = 8192;

    static Result<BufferedLogFile, int> open_for_append(const std::filesystem::path& path);

    BufferedLogFile(BufferedLogFile&& other) noexcept;
    BufferedLogFile& operator=(BufferedLogFile&& other) noexcept;
    BufferedLogFile(const BufferedLogFile&) = delete;
    BufferedLogFile& operator=(const BufferedLogFile&) = delete;
    ~BufferedLogFile();

    // errno of the failed write, 0 on success.
    int write(std::string_view bytes);
    int flush();
    std::uint64_t current_length() const;

private:
    explicit BufferedLogFile(platform::files::OpenFile file) : file_(std::move(file)) {}
    int write_all(std::string_view bytes);
    void close_quietly();

    platform::files::OpenFile file_;
    std::string buffer_;
};

// Appends the bytes to the file in one call, creating it 0600 when missing; errno or 0.
int append_whole_file(const std::filesystem::path& path, std::string_view bytes);

// Writes the bytes to `path` (created 0600, truncated), closing it; errno or 0. Only for
// files whose partial contents harm nothing (a probe); others go through
// replace_contents_durably.
int write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// The platform's atomic replacement of `target` with `bytes`, then a flush of its folder: the
// old or the new contents, never a mix, and the new ones on disk when this returns. The file
// ends up readable by the owner only; errno or 0.
int replace_contents_durably(const std::filesystem::path& target, std::string_view bytes);

// For a file that another writer staged (an archive): rename() plus a sync of the file and its folder: the staged file replaces the target in one
// step and the result is on disk when this returns; errno or 0.
int replace_durably(const std::filesystem::path& staged, const std::filesystem::path& target);

}  // namespace ombly::logging

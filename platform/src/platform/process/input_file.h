// A temporary file that feeds a child's standard input: created new (never following a link,
// never reusing an existing name), readable by this user only, filled before the child
// starts, and removed when its owner ends.
#pragma once

#include <span>
#include <string>
#include <utility>

#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform {

class InputFile {
public:
    // "ombly-git-input-<pid>-<counter>" in the temporary directory, holding `bytes`, positioned
    // at the start. After 32 names that already exist: "Could not allocate Git input".
    static IoResult<InputFile> create(std::span<const char> bytes);

    InputFile(InputFile&& other) noexcept : path_(std::exchange(other.path_, {})), fd_(std::move(other.fd_)) {}
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    const std::string& path() const { return path_; }
    int fd() const { return fd_.get(); }

private:
    InputFile(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    std::string path_;  // empty once moved from
    UniqueFd fd_;
};

// Deletes the file; a missing file is fine, any other failure is reported as a clean-up
// failure with stage "input_cleanup".
void remove_input_file(const std::string& path);

// The directory of temporary files: TMPDIR when set to an absolute path, else /tmp.
std::string temporary_directory();

}  // namespace ombly::platform

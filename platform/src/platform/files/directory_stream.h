// Reading a folder's entries one at a time, opened through the checked path entry point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/process/io_error.h"

namespace ombly::platform::files {

// The entry's own type as the listing reports it (links not followed); Unknown when the file
// system does not say, and the caller has to ask (status_at with the stream's descriptor).
enum class EntryType : std::uint8_t { File, Directory, Symlink, Other, Unknown };

struct DirectoryEntry {
    std::string name;
    EntryType type = EntryType::Unknown;
};

class DirectoryStream {
public:
    static IoResult<DirectoryStream> open(const std::string& path);

    DirectoryStream(DirectoryStream&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    DirectoryStream& operator=(DirectoryStream&&) = delete;
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    ~DirectoryStream();

    // The next entry, "." and ".." left out; none at the end of the folder.
    IoResult<std::optional<DirectoryEntry>> next();
    // The folder's descriptor, for calls relative to it; owned by the stream.
    int fd() const;

private:
    explicit DirectoryStream(void* handle) : handle_(handle) {}
    void* handle_;  // DIR*
};

}  // namespace ombly::platform::files

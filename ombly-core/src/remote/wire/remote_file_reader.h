// A byte stream over one file of the remote workspace, the one reader of remote file content:
// each read asks the host for the next chunk with one `fs.readFile` request, checks it, and
// hands its bytes to the caller. A file that changes between chunks fails the read instead of
// yielding a mixture of two versions. The workspace file layer reads whole files through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "protocol/cancellation.h"
#include "protocol/core_error.h"
#include "remote/wire/request_channel.h"

namespace ombly::remote {

enum class IoCategory {
    Other,
    Interrupted,
    NotFound,
    PermissionDenied,
    AlreadyExists,
    NotADirectory,
    WouldBlock,
    TimedOut,
    ConnectionAborted,
    InvalidData,
};

struct RemoteReadError {
    IoCategory category = IoCategory::Other;
    std::string message;
    // The operation's own error when the read ended because it was cancelled or timed out.
    std::optional<CoreError> cause;
};

// The largest chunk asked for in one request.
inline constexpr std::size_t kMaxRemoteReadChunk = 1'048'576;

// The category of a failed host request, by the host's error code where there is one; the
// same for every file method of the remote workspace.
IoCategory category_of(const ChannelFailure& failure);

// What names one version of a file: the `size` and `modifiedMs` of its metadata.
struct FileIdentity {
    std::optional<std::int64_t> modified_ms;
    std::uint64_t size = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class RemoteFileReader {
public:
    // `path` is the host's path. With `identity` (the metadata the caller saw before opening)
    // the first chunk must belong to that version too; without it the first chunk sets it.
    RemoteFileReader(std::shared_ptr<RemoteRequestChannel> channel, std::string path,
                     std::optional<FileIdentity> identity = std::nullopt);

    // The number of bytes placed at the start of `buffer`; 0 at the end of the file. A failed
    // read changes nothing, so the caller may try again or drop the reader. The read gives up
    // when `operation` is cancelled or past its deadline.
    Result<std::size_t, RemoteReadError> read(const cancellation::OperationContext& operation, std::span<char> buffer);

    std::uint64_t offset() const { return offset_; }

private:
    std::shared_ptr<RemoteRequestChannel> channel_;
    std::string path_;
    std::uint64_t offset_ = 0;
    std::optional<FileIdentity> identity_;
    bool eof_ = false;
};

}  // namespace ombly::remote

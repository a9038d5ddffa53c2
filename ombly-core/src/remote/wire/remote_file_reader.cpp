#include "remote/wire/remote_file_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

#include "codec/codec.h"
#include "platform/encoding/base64.h"
#include "protocol/cancellation.h"
#include "remote/wire/file_metadata.h"

namespace ombly::remote {
namespace {

constexpr std::chrono::seconds kReadTimeout{30};

Unexpected<RemoteReadError> read_error(IoCategory category, std::string message,
                                       std::optional<CoreError> cause = std::nullopt) {
    return fail(RemoteReadError{category, std::move(message), std::move(cause)});
}

Unexpected<RemoteReadError> interrupted_by(IoCategory category, CoreError error) {
    std::string message = error.message;
    return read_error(category, std::move(message), std::move(error));
}

IoCategory category_of_remote_code(const std::string& code) {
    if (code == "NOT_FOUND") return IoCategory::NotFound;
    if (code == "PERMISSION_DENIED") return IoCategory::PermissionDenied;
    if (code == "ALREADY_EXISTS") return IoCategory::AlreadyExists;
    if (code == "NOT_A_DIRECTORY") return IoCategory::NotADirectory;
    if (code == "CONFLICT") return IoCategory::WouldBlock;
    return IoCategory::Other;
}

json::Object read_parameters(const std::string& path, std::uint64_t offset, std::size_t length) {
    json::Object params;
    params.append_new("path", json::Value(path));
    params.append_new("offset", json::Value(offset));
    params.append_new("length", json::Value(static_cast<std::uint64_t>(length)));
    return params;
}

}  // namespace

IoCategory category_of(const ChannelFailure& failure) {
    switch (failure.kind) {
        case ChannelFailure::Kind::RemoteError: return category_of_remote_code(failure.remote_code);
        case ChannelFailure::Kind::TimedOut: return IoCategory::TimedOut;
        case ChannelFailure::Kind::Cancelled: return IoCategory::Interrupted;
        case ChannelFailure::Kind::Transport: return IoCategory::ConnectionAborted;
    }
    return IoCategory::Other;
}

RemoteFileReader::RemoteFileReader(std::shared_ptr<RemoteRequestChannel> channel, std::string path,
                                   std::optional<FileIdentity> identity)
    : channel_(std::move(channel)), path_(std::move(path)), identity_(std::move(identity)) {}

Result<std::size_t, RemoteReadError> RemoteFileReader::read(const cancellation::OperationContext& operation,
                                                            std::span<char> buffer) {
    if (buffer.empty() || eof_) return std::size_t{0};
    const std::size_t length = std::min(buffer.size(), kMaxRemoteReadChunk);

    if (auto before = cancellation::check_operation(operation); !before) {
        return interrupted_by(IoCategory::Other, std::move(before).error());
    }
    auto answer = channel_->request_cancellable("fs.readFile", read_parameters(path_, offset_, length), kReadTimeout);
    // Whatever arrived, a cancelled operation does not get its chunk.
    if (auto after = cancellation::check_operation(operation); !after) {
        return interrupted_by(IoCategory::Interrupted, std::move(after).error());
    }
    if (!answer) return read_error(category_of(answer.error()), answer.error().message);

    auto reply = codec::decode<ReadFileResult>(*answer);
    if (!reply) return read_error(IoCategory::Other, reply.error().description);

    const FileIdentity identity{reply->metadata.modified_ms, reply->metadata.size};
    if (identity_ && *identity_ != identity) {
        return read_error(IoCategory::WouldBlock, "Remote file changed while being read");
    }

    auto bytes = platform::encoding::decode_base64(reply->data);
    if (!bytes) return read_error(IoCategory::Other, bytes.error().description);
    const std::uint64_t count = bytes->size();
    if (count > std::numeric_limits<std::uint64_t>::max() - offset_) {
        return read_error(IoCategory::InvalidData, "Invalid remote read offset");
    }
    const std::uint64_t next = offset_ + count;
    const std::uint64_t size = reply->metadata.size;
    const bool size_agrees = reply->eof ? next == size : (next != size && count != 0);
    if (count > length || next > size || !size_agrees) {
        return read_error(IoCategory::InvalidData, "Invalid remote read size");
    }

    identity_ = identity;
    eof_ = reply->eof;
    std::memcpy(buffer.data(), bytes->data(), bytes->size());
    offset_ = next;
    return static_cast<std::size_t>(count);
}

}  // namespace ombly::remote

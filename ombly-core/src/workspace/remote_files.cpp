#include "workspace/remote_files.h"

#include <algorithm>
#include <span>

#include "codec/codec.h"
#include "base/text/utf8.h"
#include "platform/encoding/base64.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "remote/wire/file_metadata.h"
#include "remote/wire/remote_file_reader.h"
#include "workspace/registered_records.h"
#include "workspace/remote_host.h"

namespace ombly::remote_files {

namespace {

using workspace_fs::FileKind;

struct DirectoryEntryWire {
    std::string name;
    remote::FileMetadata metadata;
};

struct ReadDirResult {
    std::vector<DirectoryEntryWire> entries;
    bool skipped_non_utf8 = false;
};

struct RealPathResult {
    std::string path;
};

}  // namespace
}  // namespace ombly::remote_files

namespace ombly::codec {
using namespace ombly::remote_files;
template <>
struct Record<DirectoryEntryWire> {
    using T = DirectoryEntryWire;
    static constexpr std::string_view name = "DirectoryEntry";
    static constexpr auto fields = std::tuple{required("name", &T::name), required("metadata", &T::metadata)};
};
template <>
struct Record<ReadDirResult> {
    using T = ReadDirResult;
    static constexpr std::string_view name = "ReadDirResult";
    static constexpr auto fields =
        std::tuple{required("entries", &T::entries), required("skippedNonUtf8", &T::skipped_non_utf8)};
};
template <>
struct Record<RealPathResult> {
    using T = RealPathResult;
    static constexpr std::string_view name = "RealPathResult";
    static constexpr auto fields = std::tuple{required("path", &T::path)};
};
}  // namespace ombly::codec

namespace ombly::remote_files {

namespace {

constexpr std::chrono::seconds kRequestTimeout{30};

bool starts_with_component(std::string_view path, std::string_view root) {
    while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
    if (!path.starts_with(root)) return false;
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

remote::ChannelFailure channel_failure(const remote::RemoteCallFailure& failure) {
    using K = remote::RemoteCallFailure::Kind;
    using C = remote::ChannelFailure::Kind;
    switch (failure.kind) {
        case K::Host: return {C::RemoteError, failure.host_code.value_or(""), failure.message};
        case K::Timeout: return {C::TimedOut, "", failure.message};
        case K::Closed: return {C::Transport, "", failure.message};
    }
    return {C::Transport, "", failure.message};
}

// The session's host requests as the request channel of the remote readers, so that every
// host call of the layer and every chunk read share one road and one failure mapping.
class HostChannel final : public remote::RemoteRequestChannel {
public:
    explicit HostChannel(std::shared_ptr<remote::RemoteSession> session) : session_(std::move(session)) {}

    Result<json::Value, remote::ChannelFailure> request_cancellable(std::string_view method, json::Object params,
                                                                    std::chrono::seconds timeout) override {
        auto* host = dynamic_cast<remote::RemoteFileHost*>(session_.get());
        if (!host) {
            return fail(remote::ChannelFailure{remote::ChannelFailure::Kind::Transport, "",
                                               "Remote session does not serve file requests"});
        }
        auto answer = host->request(method, json::Value(std::move(params)), timeout);
        if (!answer) return fail(channel_failure(answer.error()));
        return std::move(answer).value();
    }

private:
    std::shared_ptr<remote::RemoteSession> session_;
};

platform::IoErrorKind kind_of(remote::IoCategory category) {
    using C = remote::IoCategory;
    switch (category) {
        case C::Other: return platform::IoErrorKind::Other;
        case C::Interrupted: return platform::IoErrorKind::Interrupted;
        case C::NotFound: return platform::IoErrorKind::NotFound;
        case C::PermissionDenied: return platform::IoErrorKind::PermissionDenied;
        case C::AlreadyExists: return platform::IoErrorKind::AlreadyExists;
        case C::NotADirectory: return platform::IoErrorKind::NotADirectory;
        case C::WouldBlock: return platform::IoErrorKind::WouldBlock;
        case C::TimedOut: return platform::IoErrorKind::TimedOut;
        case C::ConnectionAborted: return platform::IoErrorKind::ConnectionAborted;
        case C::InvalidData: return platform::IoErrorKind::InvalidData;
    }
    return platform::IoErrorKind::Other;
}

template <typename T>
platform::IoResult<T> call_decoded(const Current& current, std::string_view method, json::Object params) {
    auto value = remote_call(current, method, std::move(params));
    if (!value) return fail(std::move(value).error());
    auto decoded = codec::decode<T>(*value);
    if (!decoded) return fail(platform::io_error(platform::IoErrorKind::Other, decoded.error().description));
    return std::move(decoded).value();
}

// The host's milliseconds since the epoch as a time point; none outside the clock's range.
std::optional<std::chrono::system_clock::time_point> time_of(std::int64_t milliseconds) {
    using std::chrono::duration_cast;
    using Ms = std::chrono::milliseconds;
    using Duration = std::chrono::system_clock::duration;
    constexpr auto kLatest = duration_cast<Ms>(Duration::max()).count();
    constexpr auto kEarliest = duration_cast<Ms>(Duration::min()).count();
    if (milliseconds > kLatest || milliseconds < kEarliest) return std::nullopt;
    return std::chrono::system_clock::time_point(duration_cast<Duration>(Ms(milliseconds)));
}

WorkspaceMetadata to_metadata(const remote::FileMetadata& wire) {
    WorkspaceMetadata out;
    out.size = wire.size;
    out.kind = wire.kind;
    out.mode = wire.mode;
    if (wire.modified_ms) out.modified = time_of(*wire.modified_ms);
    return out;
}

json::Object path_params(std::string host_path) {
    json::Object params;
    params.append_new("path", json::Value(std::move(host_path)));
    return params;
}

platform::IoResult<json::Object> two_path_params(const Current& current, const std::string& from, const std::string& to) {
    auto host_from = remote_path_string(current.workspace, from);
    if (!host_from) return fail(std::move(host_from).error());
    auto host_to = remote_path_string(current.workspace, to);
    if (!host_to) return fail(std::move(host_to).error());
    json::Object params;
    params.append_new("from", json::Value(std::move(*host_from)));
    params.append_new("to", json::Value(std::move(*host_to)));
    params.append_new("overwrite", json::Value(true));
    return params;
}

}  // namespace

platform::IoResult<std::string> remote_path_string(const remote::Workspace& workspace, const std::string& local) {
    if (!is_valid_utf8(local)) return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Remote paths must be UTF-8"));
    std::string_view rest = local;
    if (starts_with_component(local, workspace.local_root)) {
        std::string_view root = workspace.local_root;
        while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
        rest.remove_prefix(root.size());
    }
    while (rest.starts_with('/')) rest.remove_prefix(1);
    std::string out = workspace.remote_root;
    if (rest.empty()) return out;
    if (!out.ends_with('/')) out += '/';
    out += rest;
    return out;
}

std::string to_local_path(const remote::Workspace& workspace, std::string_view host_path) {
    std::string_view rest = host_path;
    if (starts_with_component(host_path, workspace.remote_root)) {
        std::string_view root = workspace.remote_root;
        while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
        rest.remove_prefix(root.size());
    }
    while (rest.starts_with('/')) rest.remove_prefix(1);
    std::string out = workspace.local_root;
    if (rest.empty()) return out;
    if (!out.ends_with('/')) out += '/';
    out += rest;
    return out;
}

std::optional<Current> current_of(const RequestContext& context) {
    const remote::CurrentWorkspace* remote = context.remote();
    if (!remote) return std::nullopt;
    return Current{remote->workspace, remote->session, context.operation};
}

std::string host_to_local_path(const RequestContext& context, std::string_view path) {
    const auto* current = context.remote();
    if (!current) return std::string(path);
    if (starts_with_component(path, current->workspace.local_root)) return std::string(path);
    return to_local_path(current->workspace, path);
}

platform::IoResult<json::Value> remote_call(const Current& current, std::string_view method, json::Object params) {
    if (auto check = cancellation::check_operation(current.operation); !check) {
        return fail(platform::io_error(platform::IoErrorKind::Other, check.error().message));
    }
    auto answer = HostChannel(current.session).request_cancellable(method, std::move(params), kRequestTimeout);
    if (auto check = cancellation::check_operation(current.operation); !check) {
        return fail(platform::io_error(platform::IoErrorKind::Interrupted, check.error().message));
    }
    if (!answer) return fail(platform::io_error(kind_of(remote::category_of(answer.error())), answer.error().message));
    return std::move(answer).value();
}

namespace {

platform::IoResult<remote::FileMetadata> host_stat(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    return call_decoded<remote::FileMetadata>(current, "fs.stat", path_params(std::move(*host)));
}

// The host's metadata of the path, a symbolic link followed to its target.
platform::IoResult<remote::FileMetadata> followed_stat(const Current& current, const std::string& path) {
    auto own = host_stat(current, path);
    if (!own || own->kind != FileKind::Symlink) return own;
    auto resolved = canonicalize(current, path);
    if (!resolved) return fail(std::move(resolved).error());
    return host_stat(current, *resolved);
}

}  // namespace

platform::IoResult<WorkspaceMetadata> symlink_metadata(const Current& current, const std::string& path) {
    auto wire = host_stat(current, path);
    if (!wire) return fail(std::move(wire).error());
    return to_metadata(*wire);
}

platform::IoResult<std::string> canonicalize(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    auto result = call_decoded<RealPathResult>(current, "fs.realPath", path_params(std::move(*host)));
    if (!result) return fail(std::move(result).error());
    return to_local_path(current.workspace, result->path);
}

platform::IoResult<WorkspaceMetadata> metadata(const Current& current, const std::string& path) {
    auto wire = followed_stat(current, path);
    if (!wire) return fail(std::move(wire).error());
    return to_metadata(*wire);
}

platform::IoResult<std::string> read(const Current& current, const std::string& path) {
    auto meta = followed_stat(current, path);
    if (!meta) return fail(std::move(meta).error());
    const std::size_t limit = workspace_fs::kRemoteReadLimit;
    const platform::IoError too_large = platform::io_error(platform::IoErrorKind::InvalidData, "Remote file exceeds the 32 MiB read limit");
    if (meta->size > limit) return fail(too_large);
    if (meta->kind != FileKind::File) return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Expected a regular file"));
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    // Every chunk must belong to the version whose size was just checked.
    remote::RemoteFileReader reader(std::make_shared<HostChannel>(current.session), std::move(*host),
                                    remote::FileIdentity{meta->modified_ms, meta->size});
    std::string out;
    // One byte past the limit tells a file that grew since the check.
    while (out.size() <= limit) {
        const std::size_t at = out.size();
        const std::size_t want = std::min(remote::kMaxRemoteReadChunk, limit + 1 - at);
        out.resize(at + want);
        auto count = reader.read(current.operation, std::span<char>(out.data() + at, want));
        if (!count) return fail(platform::io_error(kind_of(count.error().category), std::move(count.error().message)));
        out.resize(at + *count);
        if (*count == 0) break;
    }
    if (out.size() > limit) return fail(too_large);
    return out;
}

platform::IoStatus write(const Current& current, const std::string& path, std::string_view bytes) {
    if (bytes.size() > workspace_fs::kRemoteWriteLimit) {
        return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Remote file exceeds the 8 MiB atomic write limit"));
    }
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("data", json::Value(platform::encoding::encode_base64(bytes)));
    params.append_new("overwrite", json::Value(true));
    auto answer = remote_call(current, "fs.writeFile", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

platform::IoStatus rename(const Current& current, const std::string& from, const std::string& to) {
    auto params = two_path_params(current, from, to);
    if (!params) return fail(std::move(params).error());
    auto answer = remote_call(current, "fs.rename", std::move(*params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

platform::IoResult<std::uint64_t> copy(const Current& current, const std::string& from, const std::string& to) {
    auto params = two_path_params(current, from, to);
    if (!params) return fail(std::move(params).error());
    auto answer = remote_call(current, "fs.copy", std::move(*params));
    if (!answer) return fail(std::move(answer).error());
    auto meta = metadata(current, to);
    if (!meta) return fail(std::move(meta).error());
    return meta->size;
}

platform::IoStatus remove_dir_all(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("recursive", json::Value(true));
    auto answer = remote_call(current, "fs.remove", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

platform::IoResult<std::vector<platform::IoResult<WorkspaceDirEntry>>> read_dir(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    auto listing = call_decoded<ReadDirResult>(current, "fs.readDir", path_params(std::move(*host)));
    if (!listing) return fail(std::move(listing).error());
    if (listing->skipped_non_utf8) {
        return fail(platform::io_error(platform::IoErrorKind::InvalidData, "Remote directory has unsupported non-UTF-8 names"));
    }
    std::vector<platform::IoResult<WorkspaceDirEntry>> out;
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    for (const auto& entry : listing->entries) out.push_back(WorkspaceDirEntry{prefix + entry.name, entry.metadata.kind});
    return out;
}

platform::IoStatus create_dir(const Current& current, const std::string& path, bool recursive, bool owner_only) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("recursive", json::Value(recursive));
    params.append_new("mode", owner_only ? json::Value(std::uint64_t{448}) : json::Value());
    auto answer = remote_call(current, "fs.createDir", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

bool is_valid_utf8(std::string_view bytes) { return text::is_valid_utf8(bytes); }

}  // namespace ombly::remote_files

std::span<const ombly::codec::RegisteredRecord> ombly::workspace::remote_files_records() {
    using codec::registered_record;
    static constexpr codec::RegisteredRecord records[] = {
        registered_record<remote_files::DirectoryEntryWire>(),
        registered_record<remote_files::ReadDirResult>(),
        registered_record<remote_files::RealPathResult>(),
    };
    return records;
}

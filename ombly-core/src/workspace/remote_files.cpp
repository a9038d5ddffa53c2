#include "workspace/remote_files.h"

#include <array>

#include "codec/codec.h"
#include "json/utf8.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "workspace/registered_records.h"
#include "workspace/remote_host.h"

namespace ombly::remote_files {

namespace {

using workspace_fs::FileKind;

struct FileMetadataWire {
    FileKind kind = FileKind::File;
    std::uint64_t size = 0;
    std::optional<std::int64_t> modified_ms;
    bool readonly = false;
    std::uint32_t mode = 0;
};

struct DirectoryEntryWire {
    std::string name;
    FileMetadataWire metadata;
};

struct ReadDirResult {
    std::vector<DirectoryEntryWire> entries;
    bool skipped_non_utf8 = false;
};

struct RealPathResult {
    std::string path;
};

struct ReadFileResult {
    std::string data;
    bool eof = false;
    FileMetadataWire metadata;
};

}  // namespace
}  // namespace ombly::remote_files

namespace ombly::codec {
using namespace ombly::remote_files;
template <>
struct Record<FileMetadataWire> {
    using T = FileMetadataWire;
    static constexpr std::string_view name = "FileMetadata";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),         required("size", &T::size), optional("modifiedMs", &T::modified_ms),
        required("readonly", &T::readonly), required("mode", &T::mode),
    };
};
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
template <>
struct Record<ReadFileResult> {
    using T = ReadFileResult;
    static constexpr std::string_view name = "ReadFileResult";
    static constexpr auto fields =
        std::tuple{required("data", &T::data), required("eof", &T::eof), required("metadata", &T::metadata)};
};
}  // namespace ombly::codec

namespace ombly::remote_files {

namespace {

constexpr std::chrono::milliseconds kRequestTimeout{30'000};
constexpr std::uint64_t kChunk = 1'048'576;

bool starts_with_component(std::string_view path, std::string_view root) {
    while (root.size() > 1 && root.ends_with('/')) root.remove_suffix(1);
    if (!path.starts_with(root)) return false;
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

IoError map_failure(const remote::RemoteCallFailure& failure) {
    using K = remote::RemoteCallFailure::Kind;
    if (failure.kind == K::Timeout) return IoError::make(IoKind::TimedOut, failure.message);
    if (failure.kind == K::Closed) return IoError::make(IoKind::ConnectionAborted, failure.message);
    const std::string code = failure.host_code.value_or("");
    IoKind kind = IoKind::Other;
    if (code == "NOT_FOUND") kind = IoKind::NotFound;
    if (code == "PERMISSION_DENIED") kind = IoKind::PermissionDenied;
    if (code == "ALREADY_EXISTS") kind = IoKind::AlreadyExists;
    if (code == "NOT_A_DIRECTORY") kind = IoKind::NotADirectory;
    if (code == "CONFLICT") kind = IoKind::WouldBlock;
    return IoError::make(kind, failure.message);
}

template <typename T>
IoResult<T> call_decoded(const Current& current, std::string_view method, json::Object params) {
    auto value = remote_call(current, method, std::move(params));
    if (!value) return fail(std::move(value).error());
    auto decoded = codec::decode<T>(*value);
    if (!decoded) return fail(IoError::make(IoKind::Other, decoded.error().description));
    return std::move(decoded).value();
}

WorkspaceMetadata to_metadata(const FileMetadataWire& wire) {
    WorkspaceMetadata out;
    out.size = wire.size;
    out.kind = wire.kind;
    out.mode = wire.mode;
    if (wire.modified_ms) {
        out.modified = std::chrono::system_clock::time_point(std::chrono::milliseconds(*wire.modified_ms));
    }
    return out;
}

json::Object path_params(std::string host_path) {
    json::Object params;
    params.append_new("path", json::Value(std::move(host_path)));
    return params;
}

IoResult<json::Object> two_path_params(const Current& current, const std::string& from, const std::string& to) {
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

IoResult<std::string> remote_path_string(const remote::Workspace& workspace, const std::string& local) {
    if (!is_valid_utf8(local)) return fail(IoError::make(IoKind::InvalidInput, "Remote paths must be UTF-8"));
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

IoResult<json::Value> remote_call(const Current& current, std::string_view method, json::Object params) {
    if (auto check = cancellation::check_operation(current.operation); !check) {
        return fail(IoError::make(IoKind::Other, check.error().message));
    }
    auto* host = dynamic_cast<remote::RemoteFileHost*>(current.session.get());
    if (!host) return fail(IoError::make(IoKind::ConnectionAborted, "Remote session does not serve file requests"));
    auto answer = host->request(method, json::Value(std::move(params)), kRequestTimeout);
    if (auto check = cancellation::check_operation(current.operation); !check) {
        return fail(IoError::make(IoKind::Interrupted, check.error().message));
    }
    if (!answer) return fail(map_failure(answer.error()));
    return std::move(answer).value();
}

IoResult<WorkspaceMetadata> symlink_metadata(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    auto wire = call_decoded<FileMetadataWire>(current, "fs.stat", path_params(std::move(*host)));
    if (!wire) return fail(std::move(wire).error());
    return to_metadata(*wire);
}

IoResult<std::string> canonicalize(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    auto result = call_decoded<RealPathResult>(current, "fs.realPath", path_params(std::move(*host)));
    if (!result) return fail(std::move(result).error());
    return to_local_path(current.workspace, result->path);
}

IoResult<WorkspaceMetadata> metadata(const Current& current, const std::string& path) {
    auto own = symlink_metadata(current, path);
    if (!own || own->kind != FileKind::Symlink) return own;
    auto resolved = canonicalize(current, path);
    if (!resolved) return fail(std::move(resolved).error());
    return symlink_metadata(current, *resolved);
}

IoResult<std::string> read(const Current& current, const std::string& path) {
    auto meta = metadata(current, path);
    if (!meta) return fail(std::move(meta).error());
    const IoError too_large = IoError::make(IoKind::InvalidData, "Remote file exceeds the 32 MiB read limit");
    if (meta->size > workspace_fs::kRemoteReadLimit) return fail(too_large);
    if (meta->kind != FileKind::File) return fail(IoError::make(IoKind::InvalidInput, "Expected a regular file"));
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    std::string out;
    std::uint64_t size = meta->size;
    std::optional<std::int64_t> modified;
    if (meta->modified) {
        modified = std::chrono::duration_cast<std::chrono::milliseconds>(meta->modified->time_since_epoch()).count();
    }
    for (;;) {
        const std::uint64_t want = std::min(kChunk, workspace_fs::kRemoteReadLimit + 1 - out.size());
        if (want == 0) break;
        json::Object params = path_params(*host);
        params.append_new("offset", json::Value(static_cast<std::uint64_t>(out.size())));
        params.append_new("length", json::Value(want));
        auto chunk = call_decoded<ReadFileResult>(current, "fs.readFile", std::move(params));
        if (!chunk) return fail(std::move(chunk).error());
        if (chunk->metadata.size != size || chunk->metadata.modified_ms != modified) {
            return fail(IoError::make(IoKind::WouldBlock, "Remote file changed while being read"));
        }
        auto bytes = base64_decode(chunk->data);
        if (!bytes) return fail(IoError::make(IoKind::Other, "Invalid Base64 data"));
        const IoError bad_size = IoError::make(IoKind::InvalidData, "Invalid remote read size");
        if (bytes->size() > want) return fail(bad_size);
        const std::uint64_t offset = out.size() + bytes->size();
        if (offset > size) return fail(bad_size);
        if (chunk->eof != (offset == size)) return fail(bad_size);
        if (!chunk->eof && bytes->empty()) return fail(bad_size);
        out += *bytes;
        if (chunk->eof) break;
    }
    if (out.size() > workspace_fs::kRemoteReadLimit) return fail(too_large);
    return out;
}

IoStatus write(const Current& current, const std::string& path, std::string_view bytes) {
    if (bytes.size() > workspace_fs::kRemoteWriteLimit) {
        return fail(IoError::make(IoKind::InvalidInput, "Remote file exceeds the 8 MiB atomic write limit"));
    }
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("data", json::Value(base64_encode(bytes)));
    params.append_new("overwrite", json::Value(true));
    auto answer = remote_call(current, "fs.writeFile", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

IoStatus rename(const Current& current, const std::string& from, const std::string& to) {
    auto params = two_path_params(current, from, to);
    if (!params) return fail(std::move(params).error());
    auto answer = remote_call(current, "fs.rename", std::move(*params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

IoResult<std::uint64_t> copy(const Current& current, const std::string& from, const std::string& to) {
    auto params = two_path_params(current, from, to);
    if (!params) return fail(std::move(params).error());
    auto answer = remote_call(current, "fs.copy", std::move(*params));
    if (!answer) return fail(std::move(answer).error());
    auto meta = metadata(current, to);
    if (!meta) return fail(std::move(meta).error());
    return meta->size;
}

IoStatus remove_dir_all(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("recursive", json::Value(true));
    auto answer = remote_call(current, "fs.remove", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

IoResult<std::vector<IoResult<WorkspaceDirEntry>>> read_dir(const Current& current, const std::string& path) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    auto listing = call_decoded<ReadDirResult>(current, "fs.readDir", path_params(std::move(*host)));
    if (!listing) return fail(std::move(listing).error());
    if (listing->skipped_non_utf8) {
        return fail(IoError::make(IoKind::InvalidData, "Remote directory has unsupported non-UTF-8 names"));
    }
    std::vector<IoResult<WorkspaceDirEntry>> out;
    const std::string prefix = path.ends_with('/') ? path : path + "/";
    for (const auto& entry : listing->entries) out.push_back(WorkspaceDirEntry{prefix + entry.name, entry.metadata.kind});
    return out;
}

IoStatus create_dir(const Current& current, const std::string& path, bool recursive, bool owner_only) {
    auto host = remote_path_string(current.workspace, path);
    if (!host) return fail(std::move(host).error());
    json::Object params = path_params(std::move(*host));
    params.append_new("recursive", json::Value(recursive));
    params.append_new("mode", owner_only ? json::Value(std::uint64_t{448}) : json::Value());
    auto answer = remote_call(current, "fs.createDir", std::move(params));
    if (!answer) return fail(std::move(answer).error());
    return Ok{};
}

bool is_valid_utf8(std::string_view bytes) { return json::is_valid_utf8(bytes); }

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64_encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                       std::uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t v = 0;
            if (c == '=') {
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pad;
            } else {
                if (pad) return std::nullopt;
                const auto at = kAlphabet.find(c);
                if (at == std::string_view::npos) return std::nullopt;
                v = static_cast<std::uint32_t>(at);
            }
            n = (n << 6) | v;
        }
        out += static_cast<char>(n >> 16);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

}  // namespace ombly::remote_files

std::span<const ombly::codec::RegisteredRecord> ombly::workspace::remote_files_records() {
    using codec::registered_record;
    static constexpr codec::RegisteredRecord records[] = {
        registered_record<remote_files::DirectoryEntryWire>(),
        registered_record<remote_files::ReadDirResult>(),
        registered_record<remote_files::RealPathResult>(),
        registered_record<remote_files::FileMetadataWire>(),
        registered_record<remote_files::ReadFileResult>(),
    };
    return records;
}

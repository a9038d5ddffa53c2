// A remote file's metadata as the host reports it, and the reply of one chunked file read: the
// one record of each for every reader (the workspace file layer and the remote file reader).
// The fields keep the host protocol's order, which is also the order of the positional form
// and of the "missing field" checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"
#include "wire/remote_host_enums.h"

namespace ombly::remote {

struct FileMetadata {
    FileKind kind = FileKind::File;
    std::uint64_t size = 0;
    std::optional<std::int64_t> modified_ms;
    bool readonly = false;
    std::uint32_t mode = 0;
    std::optional<std::string> symlink_target;
    std::optional<FileKind> symlink_target_kind;
    std::optional<std::uint32_t> symlink_target_mode;
    friend bool operator==(const FileMetadata&, const FileMetadata&) = default;
};

struct ReadFileResult {
    // The chunk's bytes in standard Base64.
    std::string data;
    bool eof = false;
    FileMetadata metadata;
    friend bool operator==(const ReadFileResult&, const ReadFileResult&) = default;
};

}  // namespace ombly::remote

template <>
struct ombly::codec::Record<ombly::remote::FileMetadata> {
    using T = ombly::remote::FileMetadata;
    static constexpr std::string_view name = "FileMetadata";
    static constexpr auto fields = std::tuple{
        required("kind", &T::kind),
        required("size", &T::size),
        optional("modifiedMs", &T::modified_ms),
        required("readonly", &T::readonly),
        required("mode", &T::mode),
        optional("symlinkTarget", &T::symlink_target),
        optional("symlinkTargetKind", &T::symlink_target_kind),
        optional("symlinkTargetMode", &T::symlink_target_mode),
    };
};

template <>
struct ombly::codec::Record<ombly::remote::ReadFileResult> {
    using T = ombly::remote::ReadFileResult;
    static constexpr std::string_view name = "ReadFileResult";
    static constexpr auto fields = std::tuple{
        required("data", &T::data),
        required("eof", &T::eof),
        required("metadata", &T::metadata),
    };
};

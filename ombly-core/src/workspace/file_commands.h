// `file.read` and `file.write`: one text file inside a workspace root, bounded, checked to
// stay inside the root, and written atomically; and the plain-text test of decoded text.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/requests.h"

namespace ombly::files {

inline constexpr std::uint64_t kReadLimit = 33'554'432;

struct FileReadResponse {
    std::string path;
    std::string text;
};

struct FileWriteResponse {
    std::string path;
    std::uint64_t bytes_written = 0;
};

CoreResult<FileReadResponse> read_file_command(const RequestContext& context,
                                               const workspace::FileReadRequest& request);
CoreResult<FileWriteResponse> write_file_command(const RequestContext& context,
                                                 const workspace::FileWriteRequest& request);
bool is_plain_text(std::string_view text);

// Brings the entry of a written or changed file up to date in every cached index of the root.
void refresh_indexes_after_write(const RequestContext& context, const std::string& root, const std::string& target);

}  // namespace ombly::files

namespace ombly::codec {
template <>
struct Record<ombly::files::FileReadResponse> {
    using T = ombly::files::FileReadResponse;
    static constexpr std::string_view name = "FileReadResponse";
    static constexpr auto fields = std::tuple{required("path", &T::path), required("text", &T::text)};
};
template <>
struct Record<ombly::files::FileWriteResponse> {
    using T = ombly::files::FileWriteResponse;
    static constexpr std::string_view name = "FileWriteResponse";
    static constexpr auto fields = std::tuple{required("path", &T::path), required("bytesWritten", &T::bytes_written)};
};
}  // namespace ombly::codec

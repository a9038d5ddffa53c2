// The few local file questions of the Git readers: whether an entry exists and what it is,
// and the whole content of a small file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/process/io_error.h"

namespace ombly::git::repository {

enum class EntryKind { File, Directory, Other };

// Follows links; a not-found error when nothing is there.
platform::IoResult<EntryKind> entry_kind(const std::string& path);
// True when present, false when not found, the error otherwise.
platform::IoResult<bool> entry_exists(const std::string& path);
inline constexpr std::uint64_t kWholeFile = ~std::uint64_t{0} - 1;
// A regular file's content (a FIFO or a device is refused, never waited on or read); at most
// `limit` + 1 bytes, so that a caller with a limit sees a file that is past it.
platform::IoResult<std::string> read_file(const std::string& path, std::uint64_t limit = kWholeFile);

std::string join_path(const std::string& directory, std::string_view name);

}  // namespace ombly::git::repository

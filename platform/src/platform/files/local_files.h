// Single-file reads and writes on the local disk for the host's file commands: whole or
// bounded reads of regular files, direct writes, and the careful replace of a patch target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace ombly::platform::files {

// "<strerror text> (os error N)".
std::string system_error_text(int code);

// The whole file; folders, pipes and devices are refused rather than read or waited on.
Result<std::string, std::string> read_regular_file(const std::string& path);

struct BoundedBytes {
    std::string bytes;
    bool truncated = false;
};

// Nothing is read when the file is already larger than `max_bytes`; otherwise at most
// `max_bytes` + 1 bytes, so a file that grows meanwhile is cut and marked truncated.
Result<BoundedBytes, std::string> read_regular_file_bounded(const std::string& path, std::uint64_t max_bytes);

// Creates or truncates the file and writes the bytes straight into it.
Result<Ok, std::string> write_file_direct(const std::string& path, const std::string& contents);

// Writes a staging file next to the absolute `path`, flushes it and renames it over the
// destination; the replaced file's permission bits carry over.
Result<Ok, std::string> write_patch_file(const std::string& path, const std::string& contents);

// Rename that replaces an existing file (or empty folder) within one file system.
Result<Ok, std::string> rename_replacing(const std::string& source, const std::string& target);

struct LinkInfo {
    bool is_symlink = false;
    std::optional<std::string> target;
    bool is_dir = false;
};

// The path itself, not what a final link names.
Result<LinkInfo, std::string> link_info(const std::string& path);

}  // namespace ombly::platform::files

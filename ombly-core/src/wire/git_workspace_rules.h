// Small rules of the Git readers, toolchain paths, launch resolution, commit-message
// requests and indexing leases, shared so that every caller tests the same thing.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "git/reference_lines.h"

namespace ombly {

// Every text is 40 or 64 hexadecimal digits (either case); true for none.
bool are_git_object_ids(std::span<const std::string> texts);

// The value of `key` among porcelain lines: none when no line matches; a present but empty
// value when a line is exactly the key; else the text after "key ". The first line that
// matches either way decides.
struct LineValue {
    std::optional<std::string_view> value;
};
std::optional<LineValue> find_line_value(std::span<const std::string> lines, std::string_view key);

// The index of the next local branch without an upstream at or after `from`, or the size
// of the list when there is none: call again with the answer plus one to visit them all.
std::size_t next_local_reference_without_upstream(std::span<const git::GitReferenceEntry> references,
                                                  std::size_t from);

// Some segment holds one of ? * : < > " | or is "." or "..".
bool has_forbidden_path_segment(std::span<const std::string> segments);

// The file name of `path` ("/" or "\" separated) equals one of the names, ignoring ASCII
// case; never for a name that is not valid UTF-8.
bool has_matching_executable_name(std::span<const std::string> names, std::string_view path);

// Some path names a file that looks like a secret (.env files, private keys, credential
// files, certificates).
bool has_sensitive_file(std::span<const std::string> paths);

// Each name mapped to "manual", sorted and without repeats.
std::map<std::string, std::string> manual_index_entries(std::span<const std::string> names);

}  // namespace ombly

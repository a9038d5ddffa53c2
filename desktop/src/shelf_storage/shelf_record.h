// The checks every shelf record passes before the store writes it or hands it out. A record
// is kept as the JSON object the web UI gave, other keys and their order included; only the
// keys below are looked at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

// The most bytes a record may take, serialized on save and as a file on listing.
inline constexpr std::uint64_t kShelfStorageLimit = std::uint64_t{1} << 27;

inline constexpr std::string_view kMissingShelfIdentity = "Missing shelf identity";
inline constexpr std::string_view kInvalidShelfIdentity = "Invalid shelf identity";

// 36 bytes, each an ASCII hexadecimal digit or '-'. The identity names the record's file, so
// nothing else may pass: no separator, no dot, nothing that leaves the store's folder.
Status<std::string> validate_shelf_identity(std::string_view id);

// `version` 1, string `message`, non-negative integer `createdAt`, string `stagedPatch` and
// `workingPatch`, an array of strings `paths`, then a string `id` of the identity's shape.
Status<std::string> validate_shelf_record(const json::Value& record);

// The record's `id`, for a record that passed the checks.
const std::string& shelf_record_id(const json::Value& record);

// The record's `createdAt`, for a record that passed the checks.
std::uint64_t shelf_record_created_at(const json::Value& record);

}  // namespace ombly::desktop

// Source path mappings in the two list shapes a debug adapter may declare for its start
// arguments: one object per mapping ("objects"), or one two-element array ("pairs").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codec/enum_tokens.h"
#include "json/value.h"

namespace ombly::debug {

struct PathMapping {
    std::string local_path;
    std::string remote_path;
};

enum class PathMappingOrder : std::uint8_t { LocalRemote, RemoteLocal };

// [{local_key: local, remote_key: remote}, ...] in mapping order; paths unchanged.
json::Value path_mapping_objects(std::span<const PathMapping> mappings, std::string_view local_key,
                                 std::string_view remote_key);

// [[local, remote], ...], or [[remote, local], ...] for RemoteLocal.
json::Value path_mapping_pairs(std::span<const PathMapping> mappings, PathMappingOrder order);

}  // namespace ombly::debug

OMBLY_ENUM_TOKENS(ombly::debug::PathMappingOrder, "localRemote", "remoteLocal");

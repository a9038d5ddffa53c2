#include "debug/path_mapping_lists.h"

namespace ombly::debug {

json::Value path_mapping_objects(std::span<const PathMapping> mappings, std::string_view local_key,
                                 std::string_view remote_key) {
    json::Array items;
    items.reserve(mappings.size());
    for (const PathMapping& mapping : mappings) {
        json::Object object;
        object.insert(std::string(local_key), json::Value(mapping.local_path));
        // Inserting replaces in place, so equal key names keep one member, as a map would.
        object.insert(std::string(remote_key), json::Value(mapping.remote_path));
        items.emplace_back(std::move(object));
    }
    return json::Value(std::move(items));
}

json::Value path_mapping_pairs(std::span<const PathMapping> mappings, PathMappingOrder order) {
    json::Array items;
    items.reserve(mappings.size());
    for (const PathMapping& mapping : mappings) {
        const bool local_first = order == PathMappingOrder::LocalRemote;
        items.emplace_back(json::Array{json::Value(local_first ? mapping.local_path : mapping.remote_path),
                                       json::Value(local_first ? mapping.remote_path : mapping.local_path)});
    }
    return json::Value(std::move(items));
}

}  // namespace ombly::debug

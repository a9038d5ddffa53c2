#include "context/access_records.h"

namespace ombly::desktop {

ScopeValue ScopeValue::entry(std::string key, std::string text) {
    Map map;
    map.emplace_back(std::move(key), ScopeValue{std::move(text)});
    return ScopeValue{std::move(map)};
}

const std::string* ScopeValue::string_at(std::string_view key) const {
    const Map* map = std::get_if<Map>(&value);
    if (!map) return nullptr;
    for (const auto& [k, v] : *map)
        if (k == key) return std::get_if<std::string>(&v.value);
    return nullptr;
}

std::string command_key(std::string_view namespace_key, std::string_view command) {
    if (namespace_key.substr(0, 5) == "core:") namespace_key.remove_prefix(5);
    return "plugin:" + std::string(namespace_key) + "|" + std::string(command);
}

std::optional<std::pair<std::string, std::string>> split_qualified(std::string_view qualified) {
    const auto colon = qualified.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(qualified.substr(0, colon)), std::string(qualified.substr(colon + 1)));
}

}  // namespace ombly::desktop

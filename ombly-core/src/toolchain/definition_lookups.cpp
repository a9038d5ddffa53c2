#include "toolchain/definition_lookups.h"

#include "toolchain/resolution/platform_definitions.h"

namespace ombly::toolchain {

namespace {

const json::Array* array_at(const json::Value& value, std::string_view key) {
    const json::Value* found = value.find(key);
    return found ? found->if_array() : nullptr;
}

}  // namespace

std::map<std::string, json::Value> definition_index(const json::Value& document) {
    std::map<std::string, json::Value> index;
    const json::Array* definitions = array_at(document, "definitions");
    if (!definitions) return index;
    for (const json::Value& item : *definitions) {
        const json::Value* definition = item.find("definition");
        if (!definition || !definition->is_object()) continue;
        const json::Value* id = definition->find("id");
        if (!id || !id->is_string()) continue;
        index.insert_or_assign(id->as_string(), *definition);
    }
    return index;
}

std::vector<json::Value> discovery_entries_for_platform(const json::Value& definition, std::string_view platform) {
    std::vector<json::Value> kept;
    const json::Array* discovery = array_at(definition, "discovery");
    if (!discovery) return kept;
    for (const json::Value& entry : *discovery) {
        if (resolution::applies_to_platform(entry, platform)) kept.push_back(entry);
    }
    return kept;
}

}  // namespace ombly::toolchain

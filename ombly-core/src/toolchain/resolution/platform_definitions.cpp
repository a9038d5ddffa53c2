#include "toolchain/resolution/platform_definitions.h"

#include <algorithm>

namespace ombly::toolchain::resolution {

bool applies_to_platform(const json::Value& definition, std::string_view platform) {
    if (!definition.is_object()) return true;
    const json::Value* platforms = definition.find("platforms");
    if (!platforms) return true;
    const json::Array* names = platforms->if_array();
    if (!names) return false;
    return std::any_of(names->begin(), names->end(), [&](const json::Value& name) {
        const std::string* text = name.if_string();
        return text && *text == platform;
    });
}

std::vector<const json::Value*> definitions_for_platform(std::span<const json::Value> definitions,
                                                         std::string_view platform) {
    std::vector<const json::Value*> kept;
    for (const json::Value& definition : definitions) {
        if (applies_to_platform(definition, platform)) kept.push_back(&definition);
    }
    return kept;
}

}  // namespace ombly::toolchain::resolution

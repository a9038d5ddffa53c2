#include "plugins/document_json.h"

#include <algorithm>
#include <array>

namespace ombly::plugins {

void collect_strings(const json::Value& value, std::vector<std::string>& out) {
    // An explicit stack: documents from plugins may nest deeply.
    std::vector<const json::Value*> pending{&value};
    while (!pending.empty()) {
        const json::Value* current = pending.back();
        pending.pop_back();
        if (const std::string* text = current->if_string()) {
            out.push_back(*text);
        } else if (const json::Array* items = current->if_array()) {
            for (auto it = items->rbegin(); it != items->rend(); ++it) pending.push_back(&*it);
        } else if (const json::Object* members = current->if_object()) {
            for (auto it = members->end(); it != members->begin();) pending.push_back(&(--it)->value);
        }
    }
}

bool has_only_allowed_keys(const json::Value& value, std::span<const std::string_view> allowed) {
    const json::Object* members = value.if_object();
    if (!members) return false;
    return std::all_of(members->begin(), members->end(), [&](const json::Member& member) {
        return std::find(allowed.begin(), allowed.end(), member.key) != allowed.end();
    });
}

std::vector<std::string> known_change_flags(const json::Value& flags) {
    constexpr std::array<std::string_view, 6> known = {"locked",        "external",     "submodule",
                                                       "treeConflict",  "lockedByOther", "propertiesModified"};
    std::vector<std::string> found;
    const json::Array* items = flags.if_array();
    if (!items) return found;
    for (const json::Value& item : *items) {
        const std::string* text = item.if_string();
        if (text && std::find(known.begin(), known.end(), *text) != known.end()) found.push_back(*text);
    }
    return found;
}

}  // namespace ombly::plugins

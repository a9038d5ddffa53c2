#include "wire/statement_lookups.h"

#include <algorithm>
#include <string_view>

namespace ombly {

namespace {

const json::Value& member(const json::Value& value, std::string_view key) {
    static const json::Value null;
    const json::Value* found = value.find(key);
    return found ? *found : null;
}

bool is_text(const json::Value& value, std::string_view text) {
    const std::string* held = value.if_string();
    return held && *held == text;
}

bool has_member_text(const json::Value& value, std::string_view key, std::string_view text) {
    return is_text(member(value, key), text);
}

template <typename Predicate>
bool any_of(std::span<const json::Value> list, Predicate predicate) {
    return std::any_of(list.begin(), list.end(), predicate);
}

}  // namespace

bool has_command_statement(std::span<const json::Value> list, const json::Value& command) {
    return any_of(list, [&](const json::Value& item) {
        return has_member_text(item, "kind", "command") && member(item, "command") == command;
    });
}

bool has_environment_statement(std::span<const json::Value> list) {
    return any_of(list, [](const json::Value& item) { return has_member_text(item, "kind", "environment"); });
}

bool has_global_setting_statement(std::span<const json::Value> list) {
    return any_of(list, [](const json::Value& item) {
        return has_member_text(item, "kind", "setting") && has_member_text(item, "layer", "global");
    });
}

bool has_project_toolchain_statement(std::span<const json::Value> list) {
    return any_of(list, [](const json::Value& item) {
        return has_member_text(item, "kind", "toolchain") && has_member_text(item, "scope", "project");
    });
}

const json::Value* find_project_scope_entry(std::span<const json::Value> list) {
    for (const json::Value& item : list) {
        if (has_member_text(item, "scope", "project")) return &item;
    }
    return nullptr;
}

bool has_build_provider_extension(std::span<const json::Value> list, const json::Value& value) {
    return any_of(list, [&](const json::Value& item) {
        if (!has_member_text(item, "provider", "build.provider")) return false;
        const json::Value& build = member(member(item, "extensions"), "build");
        if (!build.is_object()) return build == value;
        json::Value without_arguments = build;
        without_arguments.as_object().erase("userArguments");
        return without_arguments == value;
    });
}

const json::Value* find_entry_with_same_id(std::span<const json::Value> list, const json::Value& object) {
    const json::Value& id = member(object, "id");
    for (const json::Value& item : list) {
        if (member(item, "id") == id) return &item;
    }
    return nullptr;
}

}  // namespace ombly

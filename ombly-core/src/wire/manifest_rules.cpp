#include "wire/manifest_rules.h"

#include <algorithm>
#include <array>

#include "base/text/trim.h"

namespace ombly {

namespace {

template <typename List>
bool holds(const List& list, std::string_view sought) {
    return std::find(list.begin(), list.end(), sought) != list.end();
}

// Splits at "${" and the next "}"; false when a placeholder is unknown or unterminated.
bool parse_template(std::string_view text, bool& uses_test_name) {
    constexpr std::array<std::string_view, 5> known = {"fileDirectory", "userArguments", "file", "testName",
                                                       "testName:regex"};
    std::size_t at = 0;
    while ((at = text.find("${", at)) != std::string_view::npos) {
        const std::size_t close = text.find('}', at + 2);
        if (close == std::string_view::npos) return false;
        const std::string_view name = text.substr(at + 2, close - at - 2);
        if (!holds(known, name)) return false;
        if (name == "testName" || name == "testName:regex") uses_test_name = true;
        at = close + 1;
    }
    return true;
}

bool is_option_value_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

bool is_valid_option_value(std::string_view value) {
    return !value.empty() && value.size() <= 128 && std::all_of(value.begin(), value.end(), is_option_value_char);
}

const DeclaredAction* find_action(std::span<const DeclaredAction> actions, std::string_view id) {
    for (const DeclaredAction& action : actions) {
        if (action.id == id) return &action;
    }
    return nullptr;
}

bool group_allowed(std::string_view group, std::string_view type) {
    if (group == "text") return type == "text";
    if (group == "options") return type == "enum" || type == "multiSelect";
    if (group == "presentation") return type == "enum";
    if (group == "optional") return type == "text" || type == "runtime";
    if (group == "runtime") return type == "runtime";
    if (group == "maximumVersion") return type == "text" || type == "enum";
    return false;
}

}  // namespace

bool has_workspace_open_activation(std::span<const std::string> activation_events) {
    return holds(activation_events, "onWorkspaceOpen");
}

bool any_contains_nul(std::span<const std::string> texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [](const std::string& text) { return text.find('\0') != std::string::npos; });
}

bool has_connection_capability(std::span<const std::vector<std::string>> capability_lists) {
    return std::any_of(capability_lists.begin(), capability_lists.end(),
                       [](const std::vector<std::string>& list) { return holds(list, "connection"); });
}

bool has_executable_entry(std::span<const std::vector<std::string>> lists) {
    return std::any_of(lists.begin(), lists.end(),
                       [](const std::vector<std::string>& list) { return holds(list, "executable"); });
}

bool uses_test_name_variable(std::span<const std::string> templates) {
    return std::any_of(templates.begin(), templates.end(), [](const std::string& text) {
        bool uses = false;
        return parse_template(text, uses) && uses;
    });
}

bool has_undeclared_or_repeated_reference(std::span<const std::string> names, const DeclaredNames* declared) {
    if (!declared) return !names.empty();
    DeclaredNames seen;
    for (const std::string& name : names) {
        if (!declared->contains(name) || !seen.insert(name).second) return true;
    }
    return false;
}

bool has_invalid_selector_option(std::span<const SelectorOptionText> options) {
    std::set<std::string_view> values;
    for (const SelectorOptionText& option : options) {
        if (!is_valid_option_value(option.value) || !values.insert(option.value).second) return true;
        if (text::trim_unicode_white_space(option.label).empty() || option.label.size() > 256) return true;
    }
    return false;
}

bool has_invoke_action(std::span<const DeclaredAction> actions, std::string_view id) {
    const DeclaredAction* action = find_action(actions, id);
    return action && action->kind == ActionKind::Invoke && !action->requires_selection;
}

bool has_selection_action(std::span<const DeclaredAction> actions, std::string_view id) {
    const DeclaredAction* action = find_action(actions, id);
    return action && action->requires_selection;
}

bool are_safe_relative_segments(std::span<const std::string> segments) {
    return std::all_of(segments.begin(), segments.end(), [](const std::string& segment) {
        return !segment.empty() && segment != "." && segment != ".." && segment.find('\\') == std::string::npos;
    });
}

std::optional<std::string_view> find_missing_required_resource(std::span<const DeclaredResource> resources,
                                                               const DeclaredNames* provided) {
    for (const DeclaredResource& resource : resources) {
        if (resource.required && (!provided || !provided->contains(resource.name))) return resource.name;
    }
    return std::nullopt;
}

std::optional<std::string_view> find_disallowed_field_property(std::span<const std::string> groups,
                                                               std::string_view field_type) {
    for (const std::string& group : groups) {
        if (!group_allowed(group, field_type)) return std::string_view(group);
    }
    return std::nullopt;
}

}  // namespace ombly

// Small rules of plugin manifests, native UI declarations and project-generator fields,
// shared so that every validator tests the same thing. None has side effects.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/plugin_ui_enums.h"

namespace ombly {

using DeclaredNames = std::set<std::string, std::less<>>;

// The list holds "onWorkspaceOpen".
bool has_workspace_open_activation(std::span<const std::string> activation_events);
// Some text holds U+0000.
bool any_contains_nul(std::span<const std::string> texts);
// Some debug-adapter declaration's capability list holds "connection".
bool has_connection_capability(std::span<const std::vector<std::string>> capability_lists);
// Some build-system declaration's list holds "executable".
bool has_executable_entry(std::span<const std::vector<std::string>> lists);
// Some template uses the placeholder `testName` or `testName:regex`; a template that does
// not parse (unknown or unterminated placeholder) does not use it.
bool uses_test_name_variable(std::span<const std::string> templates);
// Some name is undeclared or repeated; without a declared set, any name at all.
bool has_undeclared_or_repeated_reference(std::span<const std::string> names, const DeclaredNames* declared);

struct SelectorOptionText {
    std::string_view value;
    std::string_view label;
};
// Some option's value is not 1–128 of A–Z a–z 0–9 . _ -, or repeats; or its label is blank
// or longer than 256 bytes.
bool has_invalid_selector_option(std::span<const SelectorOptionText> options);

struct DeclaredAction {
    std::string_view id;
    ActionKind kind = ActionKind::Refresh;
    bool requires_selection = false;
};
// A declared action with this id invokes and does not require a selection.
bool has_invoke_action(std::span<const DeclaredAction> actions, std::string_view id);
// A declared action with this id requires a selection.
bool has_selection_action(std::span<const DeclaredAction> actions, std::string_view id);

// Every segment is non-empty, not "." or "..", and holds no backslash (true for none).
bool are_safe_relative_segments(std::span<const std::string> segments);

struct DeclaredResource {
    std::string_view name;
    bool required = false;
};
// The first required resource not provided; without a provided set, the first required one.
std::optional<std::string_view> find_missing_required_resource(std::span<const DeclaredResource> resources,
                                                               const DeclaredNames* provided);

// The first property group set on a generator field that its type does not take.
std::optional<std::string_view> find_disallowed_field_property(std::span<const std::string> groups,
                                                               std::string_view field_type);

}  // namespace ombly

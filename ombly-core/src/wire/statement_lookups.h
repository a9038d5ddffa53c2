// Lookups in lists of JSON objects: toolchain statements and run-configuration entries. A
// value that is not an object has no keys, and a missing key reads as JSON null.
#pragma once

#include <span>

#include "json/value.h"

namespace ombly {

// Some element has `kind` "command" and a `command` deeply equal to `command`.
bool has_command_statement(std::span<const json::Value> list, const json::Value& command);
// Some element has `kind` "environment".
bool has_environment_statement(std::span<const json::Value> list);
// Some element has `kind` "setting" and `layer` "global".
bool has_global_setting_statement(std::span<const json::Value> list);
// Some element has `kind` "toolchain" and `scope` "project".
bool has_project_toolchain_statement(std::span<const json::Value> list);
// The first element whose `scope` is "project", or null.
const json::Value* find_project_scope_entry(std::span<const json::Value> list);
// Some element has `provider` "build.provider" and `extensions`/`build` equal to `value`,
// compared without that object's `userArguments`.
bool has_build_provider_extension(std::span<const json::Value> list, const json::Value& value);
// The first element whose `id` equals the `id` of `object` (missing on either side: null).
const json::Value* find_entry_with_same_id(std::span<const json::Value> list, const json::Value& object);

}  // namespace ombly

// Where a project generator's file entries land: which entries apply to the form's answers
// and what their output path templates render to, and the renaming of "dot-" components
// (templates carry dot-files as dot-gitignore so that they survive packaging).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "wire/conditions.h"

namespace ombly::project_generators {

struct FileEntry {
    std::string path_template;
    std::optional<std::vector<Condition>> when;
};

// A literal part of a path template, or a placeholder (the text between "${" and "}").
struct TemplatePart {
    std::string text;
    bool placeholder = false;
};

// What the generator code supplies: condition evaluation over the form values, template
// splitting and rendering of the parts against the form values.
struct OutputPathServices {
    std::function<bool(const std::optional<std::vector<Condition>>&, const json::Value* form_values)> conditions_met;
    std::function<std::optional<std::vector<TemplatePart>>(std::string_view path_template)> split_template;
    std::function<std::optional<std::string>(const json::Value& form_values, std::span<const TemplatePart>)> render;
};

// The output path of every entry that applies, in entry order. Entries whose conditions
// fail, whose template does not read or whose path renders empty or not at all are
// skipped without error.
std::vector<std::string> applicable_output_paths(std::span<const FileEntry> entries, const json::Value& form_values,
                                                 const OutputPathServices& services);

// Each "/"-separated component "dot-x" (x non-empty) becomes ".x"; empty components stay.
std::string with_dot_file_components(std::string_view path);

}  // namespace ombly::project_generators

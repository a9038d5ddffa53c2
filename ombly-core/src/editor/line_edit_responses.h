// Answers of the editor's line operations and of the line comment token lookup. Offsets and
// lengths count UTF-16 code units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"

namespace ombly::editor {

// Either nothing changed (`applied` false alone) or all five optional values are set.
struct LineEditResponse {
    bool applied = false;
    std::optional<std::string> text;
    std::optional<std::uint64_t> replaced_start;
    std::optional<std::uint64_t> replaced_length;
    std::optional<std::uint64_t> selection_start;
    std::optional<std::uint64_t> selection_length;
    friend bool operator==(const LineEditResponse&, const LineEditResponse&) = default;
};

}  // namespace ombly::editor

namespace ombly {

json::Value encode_editor_line_edit_response(editor::LineEditResponse response);
// {"token": ...}, null when the language has no line comment token.
json::Value encode_comment_token_response(std::optional<std::string> token);

}  // namespace ombly

// Answers that the core gives itself, without a language server: text after edits or a
// snippet reduced to plain text, and the built-in hover, completion and navigation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "lsp/positions.h"

namespace ombly {

struct LspHover {
    std::string contents;
    bool is_markdown = false;
    LspRangeResponse range;
    friend bool operator==(const LspHover&, const LspHover&) = default;
};

struct LspCompletionTextEdit {
    LspRangeResponse range;
    std::string new_text;
    friend bool operator==(const LspCompletionTextEdit&, const LspCompletionTextEdit&) = default;
};

struct LspCompletionItem {
    std::string label;
    std::string insert_text;
    std::optional<std::int32_t> kind;
    std::optional<std::string> detail;
    LspCompletionTextEdit text_edit;
    friend bool operator==(const LspCompletionItem&, const LspCompletionItem&) = default;
};

struct LspNavigationLocation {
    std::string file_path;
    LspRangeResponse range;
    bool is_read_only = false;
    std::optional<std::string> display_path;
    friend bool operator==(const LspNavigationLocation&, const LspNavigationLocation&) = default;
};

// {"text": ...}: the result of applying text edits or of reducing a snippet.
json::Value encode_lsp_edit_response(std::string text);
// {"hover": ...}, null when there is nothing to show.
json::Value encode_lsp_hover_response(std::optional<LspHover> hover);
json::Value encode_lsp_completion_response(std::vector<LspCompletionItem> items);
json::Value encode_lsp_navigation_response(std::vector<LspNavigationLocation> locations);

}  // namespace ombly

// One linear pass over HTML, before the HTML parser runs (it cannot be stopped once started),
// that bounds what the parser will build: its work per tag grows with the elements left open
// (scope searches, formatting elements reopened in every later paragraph, attributes compared
// pairwise), and trees deep enough overflow the recursive walks inside it.
//
// The pass follows the tokenizer closely (comments, raw text, quoted attributes, foreign
// content) and the tree builder loosely: an end tag closes elements only where the parser
// certainly closes them too, so the count of open elements errs high.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombly::markdown {

struct HtmlLimits {
    std::size_t max_bytes = 8 * 1024 * 1024;
    std::size_t max_open_elements = 256;
    // Formatting elements (a, b, code, em, ...) the parser may reopen after each block.
    std::size_t max_open_formatting = 32;
    std::size_t max_attributes = 32;
};

bool within_parser_limits(std::string_view html, const HtmlLimits& limits = {});

}  // namespace ombly::markdown

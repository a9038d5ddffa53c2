// An allow-list HTML sanitizer on an HTML5 parser: the fragment is parsed as a browser would,
// every element, attribute and URL scheme not allowed is dropped (script and style with their
// content, other elements keeping their text), and the tree is written back out. Every walk over
// the tree keeps its own stack, so no depth of nesting can overflow the thread's.
#pragma once

#include <string>
#include <string_view>

#include "protocol/cancellation.h"
#include "protocol/core_error.h"

namespace ombly::markdown {

struct SanitizeOptions {
    // Headings without an id get "<prefix><slug>" and an anchor link to it.
    std::string_view heading_prefix;
    // Block quotes opening with "[!NOTE]" (and the other alert kinds) become alert blocks.
    bool alerts = false;
    // ":name:" shortcodes in text outside code become their emoji.
    bool emoji = false;
};

// HTML past the parser's limits (html_shape.h) comes back as escaped text in a pre element; a
// stopped `operation` ends the work between steps with its error.
CoreResult<std::string> sanitize_html(std::string_view html, const SanitizeOptions& options = {},
                                      const cancellation::OperationContext& operation = {});

// `text` escaped in a pre element: what is shown of a document past the limits.
std::string preformatted(std::string_view text);

}  // namespace ombly::markdown

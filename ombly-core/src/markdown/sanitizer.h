// An allow-list HTML sanitizer on an HTML5 parser: the fragment is parsed as a browser would,
// every element, attribute and URL scheme not allowed is dropped (script and style with their
// content, other elements keeping their text), and the tree is written back out.
#pragma once

#include <string>
#include <string_view>

namespace ombly::markdown {

struct SanitizeOptions {
    // Headings without an id get "<prefix><slug>" and an anchor link to it.
    std::string_view heading_prefix;
    // Block quotes opening with "[!NOTE]" (and the other alert kinds) become alert blocks.
    bool alerts = false;
    // ":name:" shortcodes in text outside code become their emoji.
    bool emoji = false;
};

std::string sanitize_html(std::string_view html, const SanitizeOptions& options = {});

}  // namespace ombly::markdown

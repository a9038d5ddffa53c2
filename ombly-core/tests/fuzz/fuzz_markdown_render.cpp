// Markdown rendering meets any document in a workspace: rendering and sanitizing must answer
// for every input without crashing, overflowing the stack or running away, and nothing that
// could run script may come out. HTML that the pre-parse estimate lets through must give the
// HTML parser a tree no deeper than the estimate allows.
#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markdown/html_shape.h"
#include "markdown/render.h"
#include "markdown/sanitizer.h"

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Text is escaped, so every "<" left opens or closes an element that the sanitizer wrote.
void check_safe(std::string_view html) {
    const std::string text = lowered(html);
    for (std::string_view element :
         {"<script", "<style", "<iframe", "<object", "<embed", "<svg", "<math", "<template"}) {
        if (text.find(element) != std::string::npos) std::abort();
    }
}

std::size_t tree_depth(const GumboNode* root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const GumboNode*, std::size_t>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
        }
    }
    return deepest;
}

// Formatting elements reopened by the parser may stack on top of what the estimate counts.
void check_estimate(std::string_view html) {
    const ombly::markdown::HtmlLimits limits;
    if (!ombly::markdown::within_parser_limits(html, limits)) return;
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    if (tree_depth(output->root) > limits.max_open_elements + limits.max_open_formatting + 2) std::abort();
    gumbo_destroy_output(&options, output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rendered = ombly::markdown::render_html({text});
    if (!rendered) std::abort();  // only a stopped request may fail
    check_safe(*rendered);
    const auto sanitized = ombly::markdown::sanitize_html(text);
    if (!sanitized) std::abort();
    check_safe(*sanitized);
    check_estimate(text);
    return 0;
}

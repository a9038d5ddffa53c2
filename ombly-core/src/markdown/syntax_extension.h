// Owners for the Markdown renderer's syntax extensions made by this module. Each rendering makes
// its own, so an extension's private state lives exactly as long as one document's parse and
// render. The extensions write their tags as inline HTML nodes (the only kind besides text
// that the library's table cells accept), and the sanitizer sees them like any other HTML.
#pragma once

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace ombly::markdown {

struct SyntaxExtensionDeleter {
    void operator()(cmark_syntax_extension* extension) const {
        cmark_syntax_extension_free(cmark_get_default_mem_allocator(), extension);
    }
};
using SyntaxExtensionPtr = std::unique_ptr<cmark_syntax_extension, SyntaxExtensionDeleter>;

struct ParserDeleter {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct RenderedHtmlDeleter {
    void operator()(char* html) const { cmark_get_default_mem_allocator()->free(html); }
};
using ParserPtr = std::unique_ptr<cmark_parser, ParserDeleter>;
using NodePtr = std::unique_ptr<cmark_node, NodeDeleter>;
using RenderedHtmlPtr = std::unique_ptr<char, RenderedHtmlDeleter>;

// A new extension named `name` that is offered the characters `special` inside inline text.
SyntaxExtensionPtr new_syntax_extension(const char* name, std::initializer_list<unsigned char> special = {});

// Turns the text node `node` into inline HTML written as `html`.
bool make_inline_html(cmark_node* node, const char* html);

// A new inline HTML node written as `html`.
cmark_node* new_inline_html(const std::string& html);

}  // namespace ombly::markdown

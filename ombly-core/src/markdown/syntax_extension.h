// Owners for the Markdown renderer's syntax extensions made by this module. Each rendering makes
// its own, so an extension's private state lives exactly as long as one document's parse and
// render. The extensions write their HTML through the renderer's custom nodes (the tags given
// as the node's opening and closing text), so every tag they emit is one named here and
// nothing reaches the output that the sanitizer would not see in the same shape.
#pragma once

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <initializer_list>
#include <memory>

namespace ombly::markdown {

struct SyntaxExtensionDeleter {
    void operator()(cmark_syntax_extension* extension) const {
        cmark_syntax_extension_free(cmark_get_default_mem_allocator(), extension);
    }
};
using SyntaxExtensionPtr = std::unique_ptr<cmark_syntax_extension, SyntaxExtensionDeleter>;

// A new extension named `name` that is offered the characters `special` inside inline text.
SyntaxExtensionPtr new_syntax_extension(const char* name, std::initializer_list<unsigned char> special = {});

// Turns `node` into an inline element written as `open` ... `close` around its children.
bool make_custom_inline(cmark_node* node, const char* open, const char* close);

// Moves the siblings strictly between `first` and `last` into `into` as its children.
void adopt_siblings_between(cmark_node* into, cmark_node* first, cmark_node* last);

}  // namespace ombly::markdown

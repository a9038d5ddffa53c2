#include "markdown/syntax_extension.h"

#include <cstddef>

namespace ombly::markdown {

SyntaxExtensionPtr new_syntax_extension(const char* name, std::initializer_list<unsigned char> special) {
    SyntaxExtensionPtr extension(cmark_syntax_extension_new(name));
    if (special.size() == 0) return extension;
    cmark_mem* memory = cmark_get_default_mem_allocator();
    cmark_llist* characters = nullptr;
    for (unsigned char c : special) {
        characters = cmark_llist_append(memory, characters, reinterpret_cast<void*>(static_cast<std::size_t>(c)));
    }
    cmark_syntax_extension_set_special_inline_chars(extension.get(), characters);
    return extension;
}

bool make_inline_html(cmark_node* node, const char* html) {
    return cmark_node_set_type(node, CMARK_NODE_HTML_INLINE) != 0 && cmark_node_set_literal(node, html) != 0;
}

cmark_node* new_inline_html(const std::string& html) {
    cmark_node* node = cmark_node_new_with_mem(CMARK_NODE_HTML_INLINE, cmark_get_default_mem_allocator());
    cmark_node_set_literal(node, html.c_str());
    return node;
}

}  // namespace ombly::markdown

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

bool make_custom_inline(cmark_node* node, const char* open, const char* close) {
    if (cmark_node_get_type(node) != CMARK_NODE_CUSTOM_INLINE && !cmark_node_set_type(node, CMARK_NODE_CUSTOM_INLINE)) {
        return false;
    }
    return cmark_node_set_on_enter(node, open) != 0 && cmark_node_set_on_exit(node, close) != 0;
}

void adopt_siblings_between(cmark_node* into, cmark_node* first, cmark_node* last) {
    cmark_node* node = cmark_node_next(first);
    while (node != nullptr && node != last) {
        cmark_node* next = cmark_node_next(node);
        cmark_node_append_child(into, node);
        node = next;
    }
}

}  // namespace ombly::markdown

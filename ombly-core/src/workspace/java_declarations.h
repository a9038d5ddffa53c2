// The declarations the search index records for Java sources, found by one forward pass
// over the text: type declarations ("class", "interface", "enum", "record" after optional
// modifiers) and method-like declarations (modifiers, an optional type-parameter list, one
// or more type words, then a name and a parameter list on one line). Each declaration
// starts at a line start; the scan resumes after the end of each one it finds. White space
// is the Unicode kind (ASCII \t to \r, U+0085 and the Unicode separators), names are ASCII.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ombly::search_index {

struct JavaDeclaration {
    std::size_t start = 0;  // line start where the declaration begins
    std::size_t end = 0;    // one past its last byte
    std::string_view name;
};

std::vector<JavaDeclaration> java_type_declarations(std::string_view text);
std::vector<JavaDeclaration> java_method_declarations(std::string_view text);

}  // namespace ombly::search_index

// The classes a Java source declares, found with a class-declaration pattern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace re2 {
class RE2;
}

namespace ombly::java {

// For each match of `pattern` over `text`, in order: the byte offset where the whole match
// starts and a copy of capture group 1. Matches in which group 1 took no part are skipped; a
// pattern without capture groups (or one that failed to compile) finds nothing.
std::vector<std::pair<std::size_t, std::string>> class_declaration_names(const re2::RE2& pattern, std::string_view text);

}  // namespace ombly::java

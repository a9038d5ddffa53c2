// Patterns written for a Unicode-aware engine, made ready for RE2: the classes \s, \S, \d,
// \D, \w and \W are rewritten to their Unicode forms (RE2's own are ASCII only).
#pragma once

#include <string>
#include <string_view>

namespace ombly::search_regex {

std::string rewrite_unicode_classes(std::string_view pattern);

}  // namespace ombly::search_regex

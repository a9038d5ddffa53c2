// The natural order of file names as people read them: letters without case, digit runs by
// value, a hyphen like an underscore, a space after the ASCII punctuation.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace ombly::file_name_order {

enum class Direction { Upper, Lower };

char16_t map_case_unit(char16_t unit, Direction direction);
std::weak_ordering compare_file_names(std::u16string_view a, std::u16string_view b);
// UTF-8 name as UTF-16; invalid UTF-8 gives the empty name.
std::u16string to_utf16_or_empty(std::string_view utf8);

}  // namespace ombly::file_name_order

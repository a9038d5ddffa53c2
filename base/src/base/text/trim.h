// Trimming white space at both ends. Two rules under two names: text from people (names,
// messages, settings) is trimmed of Unicode white space; machine output with an ASCII
// grammar (Git, configuration lines) of ASCII white space only, so that a no-break space
// belonging to a value stays.
#pragma once

#include <string>
#include <string_view>

namespace ombly::text {

// Without Unicode white space (the White_Space property) at either end. Ill-formed bytes are
// never white space.
std::string_view trim_unicode_white_space(std::string_view text);
// The result views its argument, so a temporary string would leave it dangling.
std::string_view trim_unicode_white_space(std::string&& text) = delete;

// Without ASCII white space (space, tab, line feed, vertical tab, form feed, carriage
// return) at either end.
std::string_view trim_ascii_white_space(std::string_view text);
std::string_view trim_ascii_white_space(std::string&& text) = delete;

}  // namespace ombly::text

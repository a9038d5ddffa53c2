// Trimming white space at both ends. Two rules under two names: text from people (names,
// messages, settings) is trimmed of Unicode white space; machine output with an ASCII
// grammar (Git, configuration lines) of ASCII white space only, so that a no-break space
// belonging to a value stays.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace ombly::text {

// A temporary std::string: the trims return views into their argument, so they refuse one
// (it would leave the view dangling) while string literals and views still pass.
template <typename T>
concept TemporaryString = std::is_same_v<T, std::string> || std::is_same_v<T, const std::string>;

// Without Unicode white space (the White_Space property) at either end. Ill-formed bytes are
// never white space.
std::string_view trim_unicode_white_space(std::string_view text);
template <TemporaryString T>
std::string_view trim_unicode_white_space(T&& text) = delete;

// Without ASCII white space (space, tab, line feed, vertical tab, form feed, carriage
// return) at either end.
std::string_view trim_ascii_white_space(std::string_view text);
template <TemporaryString T>
std::string_view trim_ascii_white_space(T&& text) = delete;

}  // namespace ombly::text

// Emoji shortcodes (":name:") in rendered text: the names people type most, as their
// characters. Unknown names stay as written.
#pragma once

#include <string>
#include <string_view>

namespace ombly::markdown {

// `text` with every known shortcode replaced.
std::string replace_emoji_shortcodes(std::string_view text);

}  // namespace ombly::markdown

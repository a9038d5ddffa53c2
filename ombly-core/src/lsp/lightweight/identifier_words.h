// The words of a text as the lightweight keyword symbols see them: identifiers and numbers.
#pragma once

#include <string_view>
#include <vector>

namespace ombly::lsp::lightweight {

// The maximal runs of word characters of UTF-8 `text`, in order, as slices of it. A word
// character is "_" or a character that is alphabetic or numeric by its Unicode properties;
// every other character, and every byte that starts no well-formed sequence, separates.
std::vector<std::string_view> identifier_words(std::string_view text);

}  // namespace ombly::lsp::lightweight

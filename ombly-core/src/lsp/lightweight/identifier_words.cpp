#include "lsp/lightweight/identifier_words.h"

#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::lsp::lightweight {
namespace {

bool is_identifier_char(char32_t c) { return c == U'_' || platform::text::is_alphanumeric(c); }

}  // namespace

std::vector<std::string_view> identifier_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = text.size();  // none open
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        // An ill-formed byte reads as U+FFFD with length 1, which is no word character.
        const char32_t c = text::scalar_or_replacement_at(text, at, length);
        if (is_identifier_char(c)) {
            if (word_start == text.size()) word_start = at;
        } else if (word_start != text.size()) {
            words.push_back(text.substr(word_start, at - word_start));
            word_start = text.size();
        }
        at += length;
    }
    if (word_start != text.size()) words.push_back(text.substr(word_start));
    return words;
}

}  // namespace ombly::lsp::lightweight

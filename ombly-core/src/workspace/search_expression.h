// The query of a search compiled once per request: plain text (optionally case-sensitive and
// whole-word) or a regular expression (RE2, linear time, bounded compiled size).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/core_error.h"

namespace re2 {
class RE2;
}

namespace ombly::files {

class SearchExpression {
public:
    // Fails with parse_failed "Invalid search expression" and the engine's description.
    static CoreResult<SearchExpression> compile(std::string_view text, bool case_sensitive, bool whole_words,
                                                bool regular_expression);

    bool is_match(std::string_view haystack) const;
    // Calls `visit(line_number, line)` for every line of `text` (split at line feeds) that
    // matches, in order, until `visit` answers false. Same answers as is_match per line.
    void for_each_matching_line(std::string_view text,
                                const std::function<bool(std::uint64_t, std::string_view)>& visit) const;

    const std::string& text() const { return text_; }
    bool case_sensitive() const { return case_sensitive_; }
    bool whole_words() const { return whole_words_; }
    const re2::RE2* regex() const { return regex_.get(); }

private:
    std::string text_;
    std::string searched_text_;  // the lowercase of text_ when case-insensitive
    bool case_sensitive_ = false;
    bool whole_words_ = false;
    std::shared_ptr<const re2::RE2> regex_;
    std::shared_ptr<const re2::RE2> scanner_;  // whole-text form of regex_ for fast scans, when safe
};

// ASCII letters, digits, "_" and "$".
bool is_search_word_char(char32_t c);
// The next occurrence of `needle` in `haystack` at or after `from` that counts (with
// whole-word boundaries when asked); npos when none.
std::size_t next_plain_occurrence(std::string_view haystack, std::string_view needle, std::size_t from,
                                  bool whole_words);

}  // namespace ombly::files

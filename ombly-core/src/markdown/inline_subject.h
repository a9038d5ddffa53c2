// The text of the inline parser's subject read by position, for extensions that look ahead
// or behind the character they were offered. Reads never go past the subject's end.
#pragma once

#include <cmark-gfm-extension_api.h>

#include <string>

namespace ombly::markdown {

// Reads the inline parser's subject by position; 0 past its end.
class InlineSubject {
public:
    explicit InlineSubject(cmark_inline_parser* parser) : parser_(parser), start_(cmark_inline_parser_get_offset(parser)) {}

    int start() const { return start_; }

    unsigned char at(int position) const {
        if (position < 0) return 0;
        cmark_inline_parser_set_offset(parser_, position);
        const unsigned char c = cmark_inline_parser_is_eof(parser_) ? 0 : cmark_inline_parser_peek_char(parser_);
        cmark_inline_parser_set_offset(parser_, start_);
        return c;
    }

    std::string text(int from, int to) const {
        std::string out;
        for (int i = from; i < to; ++i) out += static_cast<char>(at(i));
        return out;
    }

    // Whether an odd run of backslashes ends just before `position`.
    bool escaped(int position) const {
        int count = 0;
        while (at(position - 1 - count) == '\\') ++count;
        return count % 2 == 1;
    }

    // Where the parser goes on; reading the subject afterwards would move it back.
    void finish_at(int position) const { cmark_inline_parser_set_offset(parser_, position); }

private:
    cmark_inline_parser* parser_;
    int start_;
};

}  // namespace ombly::markdown

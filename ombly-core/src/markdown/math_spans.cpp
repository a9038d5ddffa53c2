#include "markdown/math_spans.h"

#include <array>
#include <cctype>
#include <string>

#include "markdown/html_text.h"
#include "markdown/inline_subject.h"

namespace ombly::markdown {

namespace {

constexpr const char* kInlineOpen = "<span class=\"math math-inline\">";
constexpr const char* kDisplayOpen = "<span class=\"math math-display\">";
constexpr const char* kClose = "</span>";
constexpr int kMaxBacktickRun = 16;

// Where a search for each kind of closer found none, for the paragraph being parsed: a later
// search of the same kind from that point on would find none either.
struct SearchMemo {
    cmark_node* paragraph = nullptr;
    int display_from = -1;
    int paren_from = -1;
    std::array<int, kMaxBacktickRun + 1> backticks_from{};

    void reset_for(cmark_node* block) {
        if (paragraph == block) return;
        paragraph = block;
        display_from = -1;
        paren_from = -1;
        backticks_from.fill(-1);
    }
};

bool failed_before(int failed_from, int offset) { return failed_from >= 0 && offset >= failed_from; }

bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

cmark_node* math_node(bool display, const std::string& tex) {
    std::string html = display ? kDisplayOpen : kInlineOpen;
    append_escaped_text(html, tex);
    html += kClose;
    return new_inline_html(html);
}

cmark_node* text_node(const char* literal) {
    cmark_node* text = cmark_node_new_with_mem(CMARK_NODE_TEXT, cmark_get_default_mem_allocator());
    cmark_node_set_literal(text, literal);
    return text;
}

// "$$...$$" from `start`; on no closer the two dollars stay text.
cmark_node* display_math(const InlineSubject& subject, SearchMemo& memo) {
    const int start = subject.start();
    if (!failed_before(memo.display_from, start + 2)) {
        for (int i = start + 2; subject.at(i) != 0; ++i) {
            if (subject.at(i) == '$' && subject.at(i + 1) == '$' && i > start + 2) {
                cmark_node* math = math_node(true, subject.text(start + 2, i));
                subject.finish_at(i + 2);
                return math;
            }
        }
        memo.display_from = start + 2;
    }
    subject.finish_at(start + 2);
    return text_node("$$");
}

// "$`...`$" from `start`, the code span's own rules for its content; nullptr when there is no
// such span (the dollar is then text and the code span the library's).
cmark_node* code_math(const InlineSubject& subject, SearchMemo& memo) {
    const int start = subject.start();
    int run = 0;
    while (subject.at(start + 1 + run) == '`') ++run;
    if (run > kMaxBacktickRun) return nullptr;
    const int content = start + 1 + run;
    if (failed_before(memo.backticks_from[run], content)) return nullptr;
    for (int i = content; subject.at(i) != 0;) {
        if (subject.at(i) != '`') {
            ++i;
            continue;
        }
        int closing = 0;
        while (subject.at(i + closing) == '`') ++closing;
        if (closing == run && subject.at(i + closing) == '$') {
            std::string tex = subject.text(content, i);
            for (char& c : tex) {
                if (c == '\n' || c == '\r') c = ' ';
            }
            if (tex.size() >= 2 && tex.front() == ' ' && tex.back() == ' ' &&
                tex.find_first_not_of(' ') != std::string::npos) {
                tex = tex.substr(1, tex.size() - 2);
            }
            subject.finish_at(i + closing + 1);
            return math_node(false, tex);
        }
        if (closing == run) return nullptr;  // the code span ends here, outside math
        i += closing;
    }
    memo.backticks_from[run] = content;
    return nullptr;
}

// "$...$" from `start`; nullptr when it opens no math.
cmark_node* dollar_math(const InlineSubject& subject) {
    const int start = subject.start();
    if (subject.at(start + 1) == 0 || is_blank(subject.at(start + 1))) return nullptr;
    for (int i = start + 1; subject.at(i) != 0; ++i) {
        if (subject.at(i) != '$' || subject.escaped(i)) continue;
        if (is_blank(subject.at(i - 1)) || std::isdigit(subject.at(i + 1))) return nullptr;
        cmark_node* math = math_node(false, subject.text(start + 1, i));
        subject.finish_at(i + 1);
        return math;
    }
    return nullptr;
}

// The parenthesis at `start` follows a backslash that the library kept as text (see
// `attach_math_spans`): "\(...\)" is math; otherwise the pair is an escaped parenthesis again.
cmark_node* paren(const InlineSubject& subject, SearchMemo& memo, cmark_node* parent, unsigned char character) {
    const int start = subject.start();
    if (character == '(' && !failed_before(memo.paren_from, start + 1)) {
        int closer = -1;
        for (int i = start + 1; subject.at(i) != 0 && closer < 0; ++i) {
            if (subject.at(i) == ')' && subject.escaped(i)) closer = i;
        }
        if (closer < 0) memo.paren_from = start + 1;
        if (closer > start + 2) {
            cmark_node_free(cmark_node_last_child(parent));
            cmark_node* math = math_node(false, subject.text(start + 1, closer - 1));
            subject.finish_at(closer + 1);
            return math;
        }
    }
    cmark_node_free(cmark_node_last_child(parent));
    subject.finish_at(start + 1);
    return text_node(character == '(' ? "(" : ")");
}

cmark_node* match(cmark_syntax_extension* extension, cmark_parser*, cmark_node* parent, unsigned char character,
                  cmark_inline_parser* inline_parser) {
    auto& memo = *static_cast<SearchMemo*>(cmark_syntax_extension_get_private(extension));
    memo.reset_for(parent);
    const InlineSubject subject(inline_parser);
    const int start = subject.start();
    if (character == '(' || character == ')') {
        // Reading a text node's literal makes the library copy it, and a footnote label still
        // being read points into the source past its first text node: only the lone backslash
        // before an escaped parenthesis is read.
        if (!subject.escaped(start)) return nullptr;
        cmark_node* before = cmark_node_last_child(parent);
        if (!before || cmark_node_get_type(before) != CMARK_NODE_TEXT) return nullptr;
        const char* literal = cmark_node_get_literal(before);
        if (!literal || std::string_view(literal) != "\\") return nullptr;
        return paren(subject, memo, parent, character);
    }
    if (character != '$' || subject.escaped(start)) return nullptr;
    if (subject.at(start + 1) == '$') return display_math(subject, memo);
    if (subject.at(start + 1) == '`') return code_math(subject, memo);
    return dollar_math(subject);
}

// The library's escapable characters, less the parentheses that open and close math.
int escapable(char c) {
    return c != '(' && c != ')' && std::ispunct(static_cast<unsigned char>(c)) ? 1 : 0;
}

void free_memo(cmark_mem*, void* memo) { delete static_cast<SearchMemo*>(memo); }

}  // namespace

SyntaxExtensionPtr new_math_spans() {
    SyntaxExtensionPtr extension = new_syntax_extension("ombly-math", {'$', '(', ')'});
    cmark_syntax_extension_set_private(extension.get(), new SearchMemo, free_memo);
    cmark_syntax_extension_set_match_inline_func(extension.get(), match);
    return extension;
}

void attach_math_spans(cmark_parser* parser, cmark_syntax_extension* math) {
    cmark_parser_attach_syntax_extension(parser, math);
    leave_parentheses_to_math(parser);
}

void leave_parentheses_to_math(cmark_parser* parser) { cmark_parser_set_backslash_ispunct_func(parser, escapable); }

}  // namespace ombly::markdown

#include "markdown/delimited_spans.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "markdown/inline_subject.h"

namespace ombly::markdown {

namespace {

struct SpanTag {
    const char* open = nullptr;
    const char* close = nullptr;
    bool spaces_allowed = false;
};

// The element for a run of one or two delimiters; no `open` means such a run stays text.
struct SpanRules {
    unsigned char delimiter;
    std::array<SpanTag, 2> by_length;
};

constexpr SpanRules kTilde{'~', {SpanTag{"<sub>", "</sub>", false}, SpanTag{"<del>", "</del>", true}}};
constexpr SpanRules kCaret{'^', {SpanTag{"<sup>", "</sup>", false}, SpanTag{}}};

// Content between a subscript's or superscript's delimiters is short; looking further than
// this many nodes would make each closer's check grow with the paragraph.
constexpr std::size_t kMaxCheckedNodes = 64;

const SpanRules& rules_of(cmark_syntax_extension* extension) {
    return *static_cast<const SpanRules*>(cmark_syntax_extension_get_private(extension));
}

const SpanTag* tag_for(const SpanRules& rules, std::size_t length) {
    if (length == 0 || length > rules.by_length.size()) return nullptr;
    const SpanTag& tag = rules.by_length[length - 1];
    return tag.open ? &tag : nullptr;
}

cmark_node* match(cmark_syntax_extension* extension, cmark_parser*, cmark_node*, unsigned char character,
                  cmark_inline_parser* inline_parser) {
    const SpanRules& rules = rules_of(extension);
    if (character != rules.delimiter) return nullptr;
    // "[^" opens a footnote reference, whose label the library reads from the source text.
    const InlineSubject subject(inline_parser);
    if (subject.at(subject.start() - 1) == '[') return nullptr;
    // "^[" opens an inline footnote.
    if (rules.delimiter == '^' && subject.at(subject.start() + 1) == '[') return nullptr;
    int left_flanking = 0;
    int right_flanking = 0;
    int punct_before = 0;
    int punct_after = 0;
    const int length = cmark_inline_parser_scan_delimiters(inline_parser, 64, rules.delimiter, &left_flanking,
                                                           &right_flanking, &punct_before, &punct_after);
    cmark_node* run = cmark_node_new_with_mem(CMARK_NODE_TEXT, cmark_get_default_mem_allocator());
    const std::string text(static_cast<std::size_t>(length), static_cast<char>(rules.delimiter));
    cmark_node_set_literal(run, text.c_str());
    if ((left_flanking || right_flanking) && tag_for(rules, static_cast<std::size_t>(length))) {
        cmark_inline_parser_push_delimiter(inline_parser, rules.delimiter, left_flanking, right_flanking, run);
    }
    return run;
}

// Whether the nodes between `opener` and `closer` hold no white space and no line break.
bool without_spaces(cmark_node* opener, cmark_node* closer) {
    std::vector<cmark_node*> pending;
    for (cmark_node* node = cmark_node_next(opener); node && node != closer; node = cmark_node_next(node)) {
        pending.push_back(node);
        if (pending.size() > kMaxCheckedNodes) return false;
    }
    std::size_t checked = 0;
    while (!pending.empty()) {
        cmark_node* node = pending.back();
        pending.pop_back();
        if (++checked > kMaxCheckedNodes) return false;
        const cmark_node_type type = cmark_node_get_type(node);
        if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) return false;
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) {
            const char* literal = cmark_node_get_literal(node);
            if (literal && std::strpbrk(literal, " \t\r\n")) return false;
        }
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
            pending.push_back(child);
        }
    }
    return true;
}

std::size_t run_length(cmark_node* run) {
    const char* literal = cmark_node_get_literal(run);
    return literal ? std::strlen(literal) : 0;
}

// Pairs `opener` with `closer` when their runs have the same length, then drops both from the
// delimiter stack with everything between them (an unpaired run stays text).
delimiter* insert(cmark_syntax_extension* extension, cmark_parser*, cmark_inline_parser* inline_parser,
                  delimiter* opener, delimiter* closer) {
    delimiter* const after = closer->next;
    cmark_node* const open_run = opener->inl_text;
    cmark_node* const close_run = closer->inl_text;
    const std::size_t length = run_length(open_run);
    const SpanTag* tag = tag_for(rules_of(extension), length);
    if (tag && length == run_length(close_run) && (tag->spaces_allowed || without_spaces(open_run, close_run)) &&
        cmark_node_next(open_run) != close_run) {
        make_inline_html(open_run, tag->open);
        make_inline_html(close_run, tag->close);
    }
    for (delimiter* entry = closer; entry && entry != opener;) {
        delimiter* previous = entry->previous;
        cmark_inline_parser_remove_delimiter(inline_parser, entry);
        entry = previous;
    }
    cmark_inline_parser_remove_delimiter(inline_parser, opener);
    return after;
}

SyntaxExtensionPtr new_span_extension(const char* name, const SpanRules& rules) {
    SyntaxExtensionPtr extension = new_syntax_extension(name, {rules.delimiter});
    cmark_syntax_extension_set_private(extension.get(), const_cast<SpanRules*>(&rules), nullptr);
    cmark_syntax_extension_set_match_inline_func(extension.get(), match);
    cmark_syntax_extension_set_inline_from_delim_func(extension.get(), insert);
    return extension;
}

}  // namespace

SyntaxExtensionPtr new_tilde_spans() { return new_span_extension("ombly-tilde-spans", kTilde); }

SyntaxExtensionPtr new_superscript() { return new_span_extension("ombly-superscript", kCaret); }

}  // namespace ombly::markdown

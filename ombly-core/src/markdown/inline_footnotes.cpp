#include "markdown/inline_footnotes.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "markdown/delimited_spans.h"
#include "markdown/inline_subject.h"
#include "markdown/math_spans.h"

namespace ombly::markdown {

namespace {

// The notes of one document. A reference is an inline HTML node whose user data is its note
// (nodes the library makes carry none); its text is written once the numbers are known.
struct Note {
    std::string text;
    // Where the text starts in the source.
    int line = 0;
    int column = 0;
};

struct Notes {
    std::deque<Note> texts;
    // The closing bracket for each opening one of the subject last searched, or -1.
    cmark_node* brackets_of = nullptr;
    std::vector<int> closing;
};

Notes& notes_of(cmark_syntax_extension* extension) {
    return *static_cast<Notes*>(cmark_syntax_extension_get_private(extension));
}

// One pass over the subject pairs every unescaped bracket.
void pair_brackets(const InlineSubject& subject, Notes& notes, cmark_node* parent) {
    if (notes.brackets_of == parent) return;
    notes.brackets_of = parent;
    notes.closing.clear();
    std::vector<int> open;
    for (int i = 0; subject.at(i) != 0; ++i) {
        notes.closing.push_back(-1);
        const unsigned char c = subject.at(i);
        if (c == '\\') {
            notes.closing.push_back(-1);
            ++i;
        } else if (c == '[') {
            open.push_back(i);
        } else if (c == ']' && !open.empty()) {
            notes.closing[static_cast<std::size_t>(open.back())] = i;
            open.pop_back();
        }
    }
}

cmark_node* match(cmark_syntax_extension* extension, cmark_parser*, cmark_node* parent, unsigned char character,
                  cmark_inline_parser* inline_parser) {
    const InlineSubject subject(inline_parser);
    const int start = subject.start();
    if (character != '^' || subject.at(start + 1) != '[' || subject.at(start - 1) == '[') return nullptr;
    // The library's table rows are read once as a loose paragraph before their cells are.
    if (!cmark_node_parent(parent)) return nullptr;
    Notes& notes = notes_of(extension);
    pair_brackets(subject, notes, parent);
    const auto open = static_cast<std::size_t>(start + 1);
    const int close = open < notes.closing.size() ? notes.closing[open] : -1;
    if (close <= start + 2) return nullptr;
    // The parser's column is that of the caret.
    notes.texts.push_back(Note{subject.text(start + 2, close), cmark_inline_parser_get_line(inline_parser),
                               cmark_inline_parser_get_column(inline_parser) + 2});
    cmark_node* reference = new_inline_html("");
    cmark_node_set_user_data(reference, &notes.texts.back());
    subject.finish_at(close + 1);
    return reference;
}

// A note's text as inline HTML, with the inline extensions of the document.
std::string note_html(const std::string& text) {
    const SyntaxExtensionPtr tilde = new_tilde_spans();
    const SyntaxExtensionPtr caret = new_superscript();
    const SyntaxExtensionPtr math = new_math_spans();
    const int options = CMARK_OPT_UNSAFE;
    ParserPtr parser(cmark_parser_new(options));
    if (cmark_syntax_extension* autolink = cmark_find_syntax_extension("autolink")) {
        cmark_parser_attach_syntax_extension(parser.get(), autolink);
    }
    cmark_parser_attach_syntax_extension(parser.get(), tilde.get());
    cmark_parser_attach_syntax_extension(parser.get(), caret.get());
    attach_math_spans(parser.get(), math.get());
    cmark_parser_feed(parser.get(), text.data(), text.size());
    NodePtr document(cmark_parser_finish(parser.get()));
    RenderedHtmlPtr rendered(
        cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get())));
    std::string html = rendered ? rendered.get() : "";
    if (html.starts_with("<p>") && html.ends_with("</p>\n")) html = html.substr(3, html.size() - 3 - 5);
    return html;
}

std::string label(std::size_t number) { return "ombly-inline-" + std::to_string(number); }

std::string reference_html(std::size_t number) {
    const std::string n = std::to_string(number);
    return "<sup class=\"footnote-ref\"><a href=\"#fn-" + label(number) + "\" id=\"fnref-" + label(number) +
           "\" data-footnote-ref>" + n + "</a></sup>";
}

// The source position of a note's text, as the document's blocks carry theirs.
std::string sourcepos(const Note& note) {
    int line = note.line;
    int column = note.column + static_cast<int>(note.text.size()) - 1;
    if (const std::size_t last_break = note.text.rfind('\n'); last_break != std::string::npos) {
        line += static_cast<int>(std::count(note.text.begin(), note.text.end(), '\n'));
        column = static_cast<int>(note.text.size() - last_break - 1);
    }
    return "data-sourcepos=\"" + std::to_string(note.line) + ":" + std::to_string(note.column) + "-" +
           std::to_string(line) + ":" + std::to_string(column) + "\"";
}

std::string item_html(std::size_t number, const Note& note) {
    const std::string n = std::to_string(number);
    return "<li id=\"fn-" + label(number) + "\">\n<p " + sourcepos(note) + ">" + note_html(note.text) +
           " <a href=\"#fnref-" + label(number) +
           "\" class=\"footnote-backref\" data-footnote-backref data-footnote-backref-idx=\"" + n +
           "\" aria-label=\"Back to reference " + n + "\">\xE2\x86\xA9</a></p>\n</li>\n";
}

cmark_node* postprocess(cmark_syntax_extension* extension, cmark_parser*, cmark_node* root) {
    Notes& notes = notes_of(extension);
    if (notes.texts.empty()) return root;
    std::unordered_map<const void*, std::size_t> index;
    for (std::size_t i = 0; i < notes.texts.size(); ++i) index[&notes.texts[i]] = i;
    // References in document order; a note whose reference the library dropped is left out.
    std::vector<std::pair<cmark_node*, std::size_t>> references;
    cmark_iter* iter = cmark_iter_new(root);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HTML_INLINE) continue;
        const auto found = index.find(cmark_node_get_user_data(node));
        if (found != index.end()) references.emplace_back(node, found->second);
    }
    cmark_iter_free(iter);
    if (references.empty()) return root;
    // Footnotes with definitions are numbered first; the library writes their section last.
    std::size_t defined = 0;
    for (cmark_node* child = cmark_node_first_child(root); child; child = cmark_node_next(child)) {
        if (cmark_node_get_type(child) == CMARK_NODE_FOOTNOTE_DEFINITION) ++defined;
    }
    std::string section = defined == 0 ? "<section class=\"footnotes\" data-footnotes>\n<ol>\n" : "";
    for (std::size_t i = 0; i < references.size(); ++i) {
        const std::size_t number = defined + i + 1;
        cmark_node_set_literal(references[i].first, reference_html(number).c_str());
        cmark_node_set_user_data(references[i].first, nullptr);
        section += item_html(number, notes.texts[references[i].second]);
    }
    if (defined == 0) section += "</ol>\n</section>\n";
    cmark_node* block = cmark_node_new_with_mem(CMARK_NODE_HTML_BLOCK, cmark_get_default_mem_allocator());
    cmark_node_set_literal(block, section.c_str());
    cmark_node_append_child(root, block);
    return root;
}

void free_notes(cmark_mem*, void* notes) { delete static_cast<Notes*>(notes); }

}  // namespace

SyntaxExtensionPtr new_inline_footnotes() {
    SyntaxExtensionPtr extension = new_syntax_extension("ombly-inline-footnotes", {'^'});
    cmark_syntax_extension_set_private(extension.get(), new Notes, free_notes);
    cmark_syntax_extension_set_match_inline_func(extension.get(), match);
    cmark_syntax_extension_set_postprocess_func(extension.get(), postprocess);
    return extension;
}

}  // namespace ombly::markdown

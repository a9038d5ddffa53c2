#include "markdown/description_lists.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ombly::markdown {

namespace {

struct Position {
    int line = 0;
    int column = 0;
};

// The definition markers made in this document: for each, the length of the colon and the
// blanks after it. A marker is a text node that carries the set as its user data (nodes the
// library makes carry none).
struct Markers {
    std::unordered_map<const cmark_node*, std::size_t> made;
    // The source, for the columns of lines inside containers (the library's inline positions
    // leave out the indentation of continuation lines).
    std::string_view source;
    std::vector<std::size_t> line_starts;

    // Source line `number` (from 1) without its line break.
    std::string_view line(int number) {
        if (line_starts.empty()) {
            line_starts.push_back(0);
            for (std::size_t i = 0; i < source.size(); ++i) {
                if (source[i] == '\n') line_starts.push_back(i + 1);
            }
        }
        if (number < 1 || static_cast<std::size_t>(number) > line_starts.size()) return {};
        const std::size_t start = line_starts[static_cast<std::size_t>(number) - 1];
        const std::size_t end = std::min(source.find('\n', start), source.size());
        return source.substr(start, end - start);
    }

    // Where the content of line `number` starts, after container markers and indentation.
    int first_column(int number) {
        const std::string_view text = line(number);
        const std::size_t at = text.find_first_not_of(" \t>");
        return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
    }

    // Where the content of line `number` ends, before trailing blanks.
    int last_column(int number) {
        const std::string_view text = line(number);
        const std::size_t at = text.find_last_not_of(" \t\r");
        return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
    }
};

Markers& markers_of(cmark_syntax_extension* extension) {
    return *static_cast<Markers*>(cmark_syntax_extension_get_private(extension));
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// A colon that starts a line (after blanks at most) and is followed by a blank becomes a
// marker: the text of the colon and its blanks, until a list takes it.
cmark_node* match(cmark_syntax_extension* extension, cmark_parser*, cmark_node*, unsigned char character,
                  cmark_inline_parser* inline_parser) {
    if (character != ':') return nullptr;
    const int start = cmark_inline_parser_get_offset(inline_parser);
    for (int i = start - 1; i >= 0; --i) {
        const unsigned char before = cmark_inline_parser_peek_at(inline_parser, i);
        if (before == '\n' || before == '\r') break;
        if (!is_blank(before)) return nullptr;
    }
    cmark_inline_parser_advance_offset(inline_parser);
    std::string written = ":";
    while (!cmark_inline_parser_is_eof(inline_parser) && is_blank(cmark_inline_parser_peek_char(inline_parser))) {
        written += static_cast<char>(cmark_inline_parser_peek_char(inline_parser));
        cmark_inline_parser_advance_offset(inline_parser);
    }
    if (written.size() == 1 || cmark_inline_parser_is_eof(inline_parser)) {
        cmark_inline_parser_set_offset(inline_parser, start);
        return nullptr;
    }
    Markers& markers = markers_of(extension);
    cmark_node* marker = cmark_node_new_with_mem(CMARK_NODE_TEXT, cmark_get_default_mem_allocator());
    cmark_node_set_literal(marker, written.c_str());
    cmark_node_set_user_data(marker, &markers);
    markers.made[marker] = written.size();
    return marker;
}

bool is_marker(const Markers& markers, cmark_node* node) {
    return node && cmark_node_get_type(node) == CMARK_NODE_TEXT && cmark_node_get_user_data(node) == &markers &&
           markers.made.contains(node);
}

// Drops the marker's own text from `node` (which may have been joined with the text after it).
void strip_marker(const Markers& markers, cmark_node* node) {
    const std::string text = cmark_node_get_literal(node);
    const std::size_t length = markers.made.at(node);
    if (text.size() <= length) {
        cmark_node_free(node);
    } else {
        cmark_node_set_literal(node, text.substr(length).c_str());
        cmark_node_set_user_data(node, nullptr);
    }
}

bool is_break(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK;
}

// The nodes of one source line of a paragraph, and the break that ends it (if any).
struct Line {
    std::vector<cmark_node*> nodes;
    cmark_node* end = nullptr;
};

std::vector<Line> lines_of(cmark_node* paragraph) {
    std::vector<Line> lines(1);
    for (cmark_node* node = cmark_node_first_child(paragraph); node; node = cmark_node_next(node)) {
        if (is_break(node)) {
            lines.back().end = node;
            lines.emplace_back();
        } else {
            lines.back().nodes.push_back(node);
        }
    }
    return lines;
}

bool starts_definition(const Markers& markers, const Line& line) {
    return !line.nodes.empty() && is_marker(markers, line.nodes.front());
}

std::string sourcepos(Position from, Position to) {
    return "data-sourcepos=\"" + std::to_string(from.line) + ":" + std::to_string(from.column) + "-" +
           std::to_string(to.line) + ":" + std::to_string(to.column) + "\"";
}

enum class Kind { Term, Definition, Continuation };

// A colon line opens a definition; a line before one is a term, and so is a line that follows
// terms only; other lines continue the definition before them.
std::vector<Kind> kinds_of(const Markers& markers, const std::vector<Line>& lines) {
    std::vector<Kind> kinds(lines.size(), Kind::Continuation);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (starts_definition(markers, lines[i])) {
            kinds[i] = Kind::Definition;
        } else if (i == 0 || kinds[i - 1] == Kind::Term ||
                   (i + 1 < lines.size() && starts_definition(markers, lines[i + 1]))) {
            kinds[i] = Kind::Term;
        }
    }
    return kinds;
}

// One dt or dd being filled.
struct Item {
    cmark_node* node = nullptr;
    bool term = false;
    Position from;
    Position to;
};

class ListBuilder {
public:
    ListBuilder(Markers& markers, cmark_node* paragraph) : markers_(markers), paragraph_(paragraph) {}

    void build() {
        const std::vector<Line> lines = lines_of(paragraph_);
        const int first_line = cmark_node_get_start_line(paragraph_);
        const std::string open = "<dl " +
                                 sourcepos({first_line, cmark_node_get_start_column(paragraph_)},
                                           {cmark_node_get_end_line(paragraph_), cmark_node_get_end_column(paragraph_)}) +
                                 ">";
        // The paragraph itself becomes the list: its text nodes point into its content.
        cmark_node* list = paragraph_;
        if (!cmark_node_set_type(list, CMARK_NODE_CUSTOM_BLOCK)) return;
        cmark_node_set_on_enter(list, open.c_str());
        cmark_node_set_on_exit(list, "</dl>");
        const std::vector<Kind> kinds = kinds_of(markers_, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const int number = first_line + static_cast<int>(i);
            if (kinds[i] == Kind::Definition) {
                start_item(list, false, {number, markers_.first_column(number)});
                Line rest = line;
                rest.nodes.erase(rest.nodes.begin());
                const bool joined = std::string_view(cmark_node_get_literal(line.nodes.front())).size() >
                                    markers_.made.at(line.nodes.front());
                if (joined) rest.nodes.insert(rest.nodes.begin(), line.nodes.front());
                strip_marker(markers_, line.nodes.front());
                append(rest, 0, number);
            } else if (kinds[i] == Kind::Term) {
                start_item(list, true, {number, i == 0 ? cmark_node_get_start_column(paragraph_) : markers_.first_column(number)});
                append(line, 0, number);
            } else {
                append(line, 0, number);
            }
            if (!line.end) continue;
            if (kinds[i + 1] == Kind::Continuation) cmark_node_append_child(current_.node, line.end);
            else cmark_node_free(line.end);
        }
        current_.to = {cmark_node_get_end_line(paragraph_), cmark_node_get_end_column(paragraph_)};
        finish_item();
    }

private:
    void start_item(cmark_node* list, bool term, Position from) {
        finish_item();
        current_ = Item{cmark_node_new_with_mem(CMARK_NODE_CUSTOM_INLINE, cmark_get_default_mem_allocator()), term,
                        from, from};
        cmark_node_append_child(list, current_.node);
    }

    void append(const Line& line, std::size_t from, int number) {
        for (std::size_t i = from; i < line.nodes.size(); ++i) cmark_node_append_child(current_.node, line.nodes[i]);
        current_.to = {number, markers_.last_column(number)};
    }

    void finish_item() {
        if (!current_.node) return;
        const char* tag = current_.term ? "dt" : "dd";
        const std::string open = std::string("<") + tag + " " + sourcepos(current_.from, current_.to) + ">";
        const std::string close = std::string("</") + tag + ">\n";
        cmark_node_set_on_enter(current_.node, open.c_str());
        cmark_node_set_on_exit(current_.node, close.c_str());
        current_ = Item{};
    }

    Markers& markers_;
    cmark_node* paragraph_;
    Item current_;
};

cmark_node* postprocess(cmark_syntax_extension* extension, cmark_parser*, cmark_node* root) {
    Markers& markers = markers_of(extension);
    if (markers.made.empty()) return root;
    std::vector<cmark_node*> lists;
    cmark_iter* iter = cmark_iter_new(root);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_PARAGRAPH) continue;
        const std::vector<Line> lines = lines_of(node);
        if (lines.size() >= 2 && !starts_definition(markers, lines[0]) && starts_definition(markers, lines[1])) {
            lists.push_back(node);
        }
    }
    cmark_iter_free(iter);
    for (cmark_node* paragraph : lists) ListBuilder(markers, paragraph).build();
    return root;
}

void free_markers(cmark_mem*, void* markers) { delete static_cast<Markers*>(markers); }

}  // namespace

SyntaxExtensionPtr new_description_lists(std::string_view source) {
    SyntaxExtensionPtr extension = new_syntax_extension("ombly-description-lists", {':'});
    cmark_syntax_extension_set_private(extension.get(), new Markers{{}, source, {}}, free_markers);
    cmark_syntax_extension_set_match_inline_func(extension.get(), match);
    cmark_syntax_extension_set_postprocess_func(extension.get(), postprocess);
    return extension;
}

}  // namespace ombly::markdown

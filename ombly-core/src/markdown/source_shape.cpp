#include "markdown/source_shape.h"

#include <algorithm>
#include <vector>

namespace ombly::markdown {

namespace {

bool is_blank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::vector<std::string_view> split_lines(std::string_view source) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t end = std::min(source.find('\n', at), source.size());
        lines.push_back(source.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::size_t occurrences(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// A line that may be a table's delimiter row: dashes between pipes, colons and blanks, after
// the markers of block quotes and list items.
bool may_be_delimiter_row(std::string_view line) {
    bool dash = false;
    for (char c : line) {
        if (c == '-') {
            dash = true;
        } else if (std::string_view("|: \t\r>*+.)0123456789").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return dash;
}

// Whether a link title may still be open at the end of `text` (what follows a definition's
// label): titles are quoted, apostrophed or parenthesised, and may continue on later lines.
bool may_leave_title_open(std::string_view text) {
    char closer = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (closer == 0) {
            if (c == '"' || c == '\'')
                closer = c;
            else if (c == '(')
                closer = ')';
        } else if (c == closer) {
            closer = 0;
        }
    }
    return closer != 0;
}

bool starts_title(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t>");
    return first != std::string_view::npos && (line[first] == '"' || line[first] == '\'' || line[first] == '(');
}

// The bytes of a link reference definition whose label ends at `label_end` on line `i`, counted
// from that line's start: its destination is on that line or the next, its title (optional) on
// the destination's line or the one after, and a title left open runs on to `run_end`, the end
// of the run of non-blank lines.
std::size_t definition_size(std::string_view source, const std::vector<std::string_view>& lines, std::size_t i,
                            std::size_t label_end, std::size_t run_end) {
    const std::string_view line = lines[i];
    std::size_t last = i;
    if (line.find_first_not_of(" \t\r", label_end + 2) == std::string_view::npos && last + 1 < lines.size()) ++last;
    if (last + 1 < lines.size() && starts_title(lines[last + 1])) ++last;
    const auto offset = [&](const char* at) { return static_cast<std::size_t>(at - source.data()); };
    const std::size_t begin = offset(line.data());
    const std::size_t after_label = begin + label_end + 2;
    std::size_t end = offset(lines[last].data()) + lines[last].size();
    if (may_leave_title_open(source.substr(after_label, end - after_label))) end = std::max(end, run_end);
    return end - begin;
}

struct Totals {
    std::size_t closing_brackets = 0;
    std::size_t largest_definition = 0;
    std::size_t image_rescans = 0;
    std::size_t table_row_work = 0;
    std::size_t table_cells = 0;
};

// A run of non-blank lines: one paragraph or table at most, the scope of the parser's
// bracket and delimiter stacks.
struct Run {
    std::size_t lines = 0;
    std::size_t image_openers = 0;
    std::size_t closing_brackets = 0;
    std::size_t table_columns = 0;

    void end(Totals& totals) {
        totals.image_rescans += image_openers * closing_brackets;
        totals.table_cells += table_columns * lines;
        *this = Run{};
    }
};

}  // namespace

SourceShape measure_source(std::string_view source, const SourceLimits& limits) {
    if (source.size() > limits.max_bytes) return SourceShape{false, false};
    const std::vector<std::string_view> lines = split_lines(source);
    const auto offset = [&](std::string_view line) { return static_cast<std::size_t>(line.data() - source.data()); };
    // Where the run of non-blank lines that holds each line ends.
    std::vector<std::size_t> run_end(lines.size());
    std::size_t end = source.size();
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (is_blank(lines[i])) end = offset(lines[i]);
        run_end[i] = end;
    }

    Totals totals;
    Run run;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (is_blank(line)) {
            run.end(totals);
            continue;
        }
        ++run.lines;
        const std::size_t pipes = occurrences(line, "|");
        totals.table_row_work += pipes * pipes;
        if (may_be_delimiter_row(line)) run.table_columns = std::max(run.table_columns, pipes + 1);
        run.image_openers += occurrences(line, "![");
        const std::size_t closers = occurrences(line, "]");
        run.closing_brackets += closers;
        totals.closing_brackets += closers;
        if (const std::size_t label_end = line.find("]:"); label_end != std::string_view::npos) {
            totals.largest_definition =
                std::max(totals.largest_definition, definition_size(source, lines, i, label_end, run_end[i]));
        }
    }
    run.end(totals);

    SourceShape shape;
    shape.renderable = totals.largest_definition * totals.closing_brackets <= limits.max_reference_copies &&
                       totals.image_rescans <= limits.max_image_rescans;
    shape.tables = shape.renderable && totals.table_row_work <= limits.max_table_row_work &&
                   totals.table_cells <= limits.max_table_cells;
    return shape;
}

}  // namespace ombly::markdown

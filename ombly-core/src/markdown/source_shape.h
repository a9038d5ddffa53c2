// One linear pass over a Markdown source, before the Markdown parser runs (it cannot be stopped
// once started), that finds the shapes on which the parser's work or output grows faster than
// the source: link reference definitions copied into every use, image openers rescanned for
// every link after them, and table rows whose cells are matched pairwise or padded to the
// header's width. Every estimate errs high; the budgets sit far above real documents.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombly::markdown {

struct SourceShape {
    // False: the source is shown as plain text instead of being rendered.
    bool renderable = true;
    // False: pipe tables are left as text.
    bool tables = true;
};

struct SourceLimits {
    std::size_t max_bytes = 1024 * 1024;
    // Bytes of link destinations and titles that reference links may copy, in total.
    std::size_t max_reference_copies = 16 * 1024 * 1024;
    // Image openers times closing brackets after them within one paragraph, summed.
    std::size_t max_image_rescans = 4'000'000;
    // The square of each line's pipes, summed: the table parser's work on its rows.
    std::size_t max_table_row_work = 4'000'000;
    // Cells of all tables once short rows are padded.
    std::size_t max_table_cells = 250'000;
};

SourceShape measure_source(std::string_view source, const SourceLimits& limits = {});

}  // namespace ombly::markdown

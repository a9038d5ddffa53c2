// The raw-line test in front of the structured query's text search and field filters: byte
// patterns that every line of a selected record holds, so that the other lines are counted
// but never parsed, redacted or lower-cased. A pattern is only made when that holds for
// every line: a search text that a redaction placeholder could take part in, or that could
// span two fields, and field values that a placeholder or an escape could stand for, give
// none, and those records are tested in full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::diagnostics::query_v2 {

// Horspool search for one byte pattern, with ASCII letters matched in either case or not;
// the shifts are read from the window's last two bytes, so that common single letters
// still allow long shifts.
class RawSearch {
public:
    RawSearch(std::string pattern, bool ignore_case);
    // The first occurrence at or after `from`, or npos.
    std::size_t find(std::string_view text, std::size_t from) const;
    std::size_t size() const { return pattern_.size(); }

private:
    unsigned pair_of(const unsigned char* at) const;

    std::string pattern_;
    bool ignore_case_;
    std::vector<std::uint16_t> shift_;  // by the (folded) pair of bytes that ends the window
};

struct LinePrefilter {
    // The lower-cased search text, tested on lines of printable ASCII without escapes only
    // (there every value's text stands in the line as it is); other lines go to the full test.
    std::vector<RawSearch> plain_line_patterns;
    // Exact " key=value" texts of field filters, tested on every line.
    std::vector<RawSearch> line_patterns;
    bool active() const { return !plain_line_patterns.empty() || !line_patterns.empty(); }
};

// The patterns for one source of the given channel; `needle` is the lower-cased search text
// (empty: no search).
LinePrefilter make_line_prefilter(std::string_view needle, const std::map<std::string, std::string>& fields,
                                  std::string_view channel);

// Finds, line after line in order, whether a line holds every pattern: the searches run over
// the whole text once and remember their next occurrence.
class PrefilterCursor {
public:
    PrefilterCursor(const LinePrefilter& prefilter, std::string_view text);
    // The line text[begin, end); lines must come in increasing order.
    bool may_match(std::size_t begin, std::size_t end, bool plain);

private:
    bool holds(const RawSearch& search, std::size_t& next, std::size_t begin, std::size_t end) const;

    const LinePrefilter& prefilter_;
    std::string_view text_;
    std::vector<std::size_t> plain_next_;
    std::vector<std::size_t> next_;
};

}  // namespace ombly::diagnostics::query_v2

// The in-place line reader of the structured query: the source is cut at line ends into
// parts read on several threads; each line is checked in place, counted from its reserved
// fields, and left for the full reading only when it might be selected (or is no plain record).
#include <algorithm>
#include <thread>

#include "diagnostics/query_v2.h"
#include "diagnostics/query_v2_read.h"
#include "diagnostics/record_scan.h"

namespace ombly::diagnostics::query_v2 {

namespace {

constexpr std::size_t kSmallestPart = 1u << 20;
constexpr unsigned kMostThreads = 8;

struct Part {
    std::string_view text;
};

// Whether the level and operation filters reject the record.
bool rejected_by_fields(const LogQueryV2Request& request, const record::RecordLineView& view) {
    if (request.minimum_level && view.level < *request.minimum_level) return true;
    if (request.levels &&
        std::find(request.levels->begin(), request.levels->end(), view.level) == request.levels->end())
        return true;
    return request.op && (!view.op || *view.op != *request.op);
}

// Reads the lines of one part; `line_numbers` stay relative to the part (0 for its first).
ScannedPart scan_part(const Part& part, const LineRules& rules) {
    ScannedPart scanned;
    PrefilterCursor cursor(rules.prefilter, part.text);
    const std::string_view text = part.text;
    std::uint64_t index = 0;
    for (std::size_t at = 0; at < text.size(); ++index) {
        const std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, newline - at);
        const std::size_t begin = at;
        at = newline == text.size() ? newline : newline + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto view = record::scan_record_line(line);
        if (!view) {
            scanned.left.push_back({line, index, std::nullopt});
            continue;
        }
        ++scanned.totals.total;
        if (view->level == LogLevel::Warn) ++scanned.totals.warn;
        if (view->level == LogLevel::Error) ++scanned.totals.error;
        scanned.last_sequence = std::max(scanned.last_sequence.value_or(0), view->seq);
        // The view's time has the canonical shape of a real date and time: it always reads.
        if ((rules.after_sequence && view->seq <= *rules.after_sequence) || !rules.channel_selected) continue;
        if (rejected_by_fields(*rules.request, *view)) continue;
        if (!cursor.may_match(begin, begin + line.size(), view->plain)) continue;
        auto parsed = record::parse_line(line);
        auto* record = std::get_if<LogRecord>(&*parsed);  // the view promises a record
        if (!rules.keep(*record)) continue;
        KeptRecord kept;
        kept.line = record::render_record(*record);
        kept.fold_key = fold_key(rules.channel, *record);
        kept.record = std::move(*record);
        scanned.left.push_back({line, index, std::move(kept)});
    }
    scanned.lines = index;
    return scanned;
}

// Cuts the text at line ends into parts of at least kSmallestPart bytes, one per thread.
std::vector<Part> cut_parts(std::string_view text) {
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMostThreads);
    const std::size_t size = std::max(kSmallestPart, text.size() / threads + 1);
    std::vector<Part> parts;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + size >= text.size() ? text.size() : text.find('\n', at + size);
        end = end == std::string_view::npos ? text.size() : std::min(end + 1, text.size());
        parts.push_back({text.substr(at, end - at)});
        at = end;
    }
    return parts;
}

}  // namespace

std::vector<ScannedPart> scan_source_lines(SourceInput& input, QueryState& state, const LineRulesFor& rules_for,
                                           const RecordSink& yield, bool& stopped) {
    std::string_view text = input.text;
    // Lines are taken while they fit the budget: the ones that end within it.
    if (text.size() > state.budget) {
        const std::size_t last = state.budget == 0 ? std::string_view::npos : text.rfind('\n', state.budget - 1);
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
        state.truncated = true;
    }
    state.budget -= text.size();
    std::vector<ScannedPart> scanned;
    if (text.empty()) return scanned;
    const std::size_t first_end = std::min(text.find('\n'), text.size());
    stopped = !read_line(input, state, text.substr(0, first_end), 0, yield);
    if (stopped || first_end + 1 >= text.size()) return scanned;

    const LineRules rules = rules_for(input.channel);
    const std::vector<Part> parts = cut_parts(text.substr(first_end + 1));
    scanned.resize(parts.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            threads.emplace_back([&, i] { scanned[i] = scan_part(parts[i], rules); });
        }
        scanned[0] = scan_part(parts[0], rules);
    }
    std::uint64_t first_index = 1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (LeftLine& left : scanned[i].left) left.line_number = line_number_of(input, first_index + left.line_number);
        first_index += scanned[i].lines;
    }
    return scanned;
}

}  // namespace ombly::diagnostics::query_v2

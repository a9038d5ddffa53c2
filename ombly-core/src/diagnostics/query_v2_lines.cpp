// Line reading of the structured query: lines under the shared byte budget, a fragment
// first line skipped, the file header taking over the channel, legacy lines read leniently.
#include <limits>
#include <variant>

#include "diagnostics/query_v2.h"
#include "diagnostics/query_v2_read.h"

namespace ombly::diagnostics::query_v2 {

std::uint64_t line_number_of(const SourceInput& input, std::uint64_t index) {
    return input.first_line_number > std::numeric_limits<std::uint64_t>::max() - index
               ? std::numeric_limits<std::uint64_t>::max()
               : input.first_line_number + index;
}

bool read_line(SourceInput& input, QueryState& state, std::string_view line, std::uint64_t index,
               const RecordSink& yield) {
    if (index == 0 && input.starts_mid_line) {
        state.truncated = true;
        return true;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::uint64_t line_number = line_number_of(input, index);
    if (input.legacy) {
        auto record = parse_legacy_line(line);
        if (!record) {
            ++state.skipped_invalid_lines;
            return true;
        }
        return yield(std::move(record).value(), line_number, std::string_view(input.channel));
    }
    auto parsed = record::parse_line(line);
    if (!parsed) {
        ++state.skipped_invalid_lines;
        return true;
    }
    if (auto* header = std::get_if<LogFileHeader>(&*parsed)) {
        if (index == 0 && input.first_line_number == 1 && !input.starts_mid_line) {
            input.channel = header->channel;
        } else {
            ++state.skipped_invalid_lines;
        }
        return true;
    }
    return yield(std::get<LogRecord>(std::move(*parsed)), line_number, std::string_view(input.channel));
}

void read_source_lines(SourceInput& input, QueryState& state, const RecordSink& yield) {
    std::string_view text = input.text;
    std::uint64_t index = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const bool has_newline = newline != std::string_view::npos;
        const std::size_t line_end = has_newline ? newline : text.size();
        const std::size_t cost = line_end - at + (has_newline ? 1 : 0);
        if (state.budget < cost) {
            state.truncated = true;
            return;
        }
        state.budget -= cost;
        const std::string_view line = text.substr(at, line_end - at);
        at = has_newline ? newline + 1 : text.size();
        if (!read_line(input, state, line, index++, yield)) return;
    }
}

}  // namespace ombly::diagnostics::query_v2

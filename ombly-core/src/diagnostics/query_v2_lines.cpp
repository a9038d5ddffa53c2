// Line reading of the structured query: lines under the shared byte budget, a fragment
// first line skipped, the file header taking over the channel, legacy lines read leniently.
#include <limits>
#include <variant>

#include "diagnostics/query_v2.h"

namespace ombly::diagnostics::query_v2 {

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
        std::string_view line = text.substr(at, line_end - at);
        at = has_newline ? newline + 1 : text.size();
        const std::uint64_t i = index++;
        if (i == 0 && input.starts_mid_line) {
            state.truncated = true;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::uint64_t line_number = input.first_line_number > std::numeric_limits<std::uint64_t>::max() - i
                                              ? std::numeric_limits<std::uint64_t>::max()
                                              : input.first_line_number + i;
        if (input.legacy) {
            auto record = parse_legacy_line(line);
            if (!record) {
                ++state.skipped_invalid_lines;
                continue;
            }
            if (!yield(std::move(record).value(), line_number, std::string_view(input.channel))) return;
            continue;
        }
        auto parsed = record::parse_line(line);
        if (!parsed) {
            ++state.skipped_invalid_lines;
            continue;
        }
        if (auto* header = std::get_if<LogFileHeader>(&*parsed)) {
            if (i == 0 && input.first_line_number == 1 && !input.starts_mid_line) {
                input.channel = header->channel;
            } else {
                ++state.skipped_invalid_lines;
            }
            continue;
        }
        if (!yield(std::get<LogRecord>(std::move(*parsed)), line_number, std::string_view(input.channel))) return;
    }
}

}  // namespace ombly::diagnostics::query_v2

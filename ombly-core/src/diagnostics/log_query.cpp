#include "diagnostics/log_query.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/text/white_space.h"
#include "diagnostics/log_level.h"
#include "diagnostics/timestamp.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::diagnostics {

namespace {

constexpr std::size_t kScanBudget = 10485760;

// The first two words at Unicode white space; the second is empty when missing.
std::pair<std::string_view, std::string_view> first_words(std::string_view line) {
    std::string_view words[2];
    std::size_t at = 0;
    for (int word = 0; word < 2; ++word) {
        std::size_t length = 0;
        while (at < line.size() && text::is_white_space(text::scalar_or_replacement_at(line, at, length))) at += length;
        const std::size_t start = at;
        while (at < line.size() && !text::is_white_space(text::scalar_or_replacement_at(line, at, length))) at += length;
        words[word] = line.substr(start, at - start);
    }
    return {words[0], words[1]};
}

struct Selected {
    std::optional<Instant> time;
    std::string session;
    std::uint64_t sequence = 0;
    std::string line;
};

Selected sort_key_of(std::string_view line, std::string_view first_word) {
    Selected selected;
    selected.time = parse_rfc3339(first_word);
    if (const std::size_t marker = line.find("[session="); marker != std::string_view::npos) {
        const std::size_t close = line.find(']', marker + 9);
        if (close != std::string_view::npos) selected.session = std::string(line.substr(marker + 9, close - marker - 9));
    }
    if (const std::size_t marker = line.find("sequence="); marker != std::string_view::npos) {
        const std::size_t start = marker + 9;
        std::size_t end = start;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        std::uint64_t value = 0;
        const auto [stop, error] = std::from_chars(line.data() + start, line.data() + end, value);
        if (end > start && error == std::errc() && stop == line.data() + end) selected.sequence = value;
    }
    selected.line = std::string(line);
    return selected;
}

bool before(const Selected& a, const Selected& b) {
    if (a.time.has_value() != b.time.has_value()) return !a.time.has_value();
    if (a.time && *a.time != *b.time) return *a.time < *b.time;
    if (a.session != b.session) return a.session < b.session;
    return a.sequence < b.sequence;
}

}  // namespace

LogQueryResponse query_logs(const LogQueryRequest& request) {
    LogQueryResponse response;
    const std::string needle = request.search ? platform::text::to_simple_lower(*request.search) : std::string();
    const auto since = request.since ? parse_rfc3339(*request.since) : std::nullopt;
    const auto until = request.until ? parse_rfc3339(*request.until) : std::nullopt;
    const bool time_filter = since || until;
    const std::optional<LogLevel> minimum =
        request.minimum_level ? std::optional(level_from_text(*request.minimum_level)) : std::nullopt;
    const std::string session_marker = request.session_id ? "[session=" + *request.session_id + "]" : std::string();

    std::size_t budget = kScanBudget;
    std::vector<Selected> selected;
    std::string lowered;
    for (const LogSource& source : request.sources) {
        if (request.category && *request.category != source.category) continue;
        if (source.text.size() > budget) response.truncated = true;
        const std::string_view text = source.text;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t newline = text.find('\n', at);
            std::string_view line = text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
            at = newline == std::string_view::npos ? text.size() : newline + 1;
            if (!line.empty() && line.back() == '\r' && newline != std::string_view::npos) line.remove_suffix(1);
            if (line.size() > budget) {
                response.truncated = true;
                break;
            }
            budget = budget > line.size() + 1 ? budget - line.size() - 1 : 0;
            const auto [time_word, level_word] = first_words(line);
            if (minimum && level_from_text(level_word.empty() ? "INFO" : level_word) < *minimum) continue;
            if (request.session_id && line.find(session_marker) == std::string_view::npos) continue;
            if (time_filter) {
                const auto time = parse_rfc3339(time_word);
                if (!time || (since && *time < *since) || (until && *until < *time)) continue;
            }
            if (!needle.empty()) {
                lowered.clear();
                platform::text::append_simple_lower(lowered, line);
                if (lowered.find(needle) == std::string::npos) continue;
            }
            selected.push_back(sort_key_of(line, time_word));
        }
    }
    response.matched_lines = selected.size();
    std::stable_sort(selected.begin(), selected.end(), before);
    const std::size_t limit = static_cast<std::size_t>(std::clamp<std::uint64_t>(request.limit.value_or(2000), 1, 10000));
    std::size_t first = 0;
    if (selected.size() > limit) {
        first = selected.size() - limit;
        response.truncated = true;
    }
    for (std::size_t i = first; i < selected.size(); ++i) {
        if (i > first) response.content.push_back('\n');
        response.content.append(selected[i].line);
    }
    return response;
}

json::Value encode_log_query(const LogQueryResponse& response) {
    json::Object object;
    object.append_new("content", json::Value(response.content));
    object.append_new("truncated", json::Value(response.truncated));
    object.append_new("matchedLines", json::Value(response.matched_lines));
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics

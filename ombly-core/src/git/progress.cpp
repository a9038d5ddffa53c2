#include "git/progress.h"

#include <array>
#include <utility>

#include "base/text/trim.h"

namespace ombly::git {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kPrefixes{{
    {"Enumerating objects:", "enumerating"},
    {"Counting objects:", "counting"},
    {"Compressing objects:", "compressing"},
    {"Receiving objects:", "receiving"},
    {"Resolving deltas:", "resolving"},
    {"Writing objects:", "writing"},
    {"Updating files:", "updating"},
}};

// An optional "+" and one or more digits, fitting in 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<ProgressDetails> parse_progress(std::string_view line) {
    std::string_view text = text::trim_ascii_white_space(line);
    if (text.starts_with("remote: ")) text.remove_prefix(8);
    for (const auto& [prefix, stage] : kPrefixes) {
        if (!text.starts_with(prefix)) continue;
        ProgressDetails details{std::string(stage), std::nullopt, std::nullopt, std::nullopt};
        const std::string_view rest = text::trim_ascii_white_space(text.substr(prefix.size()));
        if (const auto percent_at = rest.find('%'); percent_at != std::string_view::npos) {
            const auto percent = parse_number(text::trim_ascii_white_space(rest.substr(0, percent_at)));
            if (percent && *percent <= 100) details.percent = static_cast<std::uint8_t>(*percent);
        }
        const auto open = rest.find('(');
        const auto close = open == std::string_view::npos ? open : rest.find(')', open);
        if (close != std::string_view::npos) {
            const std::string_view inside = rest.substr(open + 1, close - open - 1);
            const auto slash = inside.find('/');
            if (slash != std::string_view::npos) {
                const auto completed = parse_number(inside.substr(0, slash));
                const auto total = parse_number(inside.substr(slash + 1));
                if (completed && total && *total >= *completed) {
                    details.completed = completed;
                    details.total = total;
                }
            }
        }
        return details;
    }
    return std::nullopt;
}

json::Value progress_json(const ProgressDetails& details) {
    json::Object object;
    object.append_new("stage", json::Value(details.stage));
    object.append_new("percent", details.percent ? json::Value(static_cast<std::uint64_t>(*details.percent)) : json::Value());
    object.append_new("completed", details.completed ? json::Value(*details.completed) : json::Value());
    object.append_new("total", details.total ? json::Value(*details.total) : json::Value());
    return json::Value(std::move(object));
}

}  // namespace ombly::git

#include "git/reference_lines.h"

#include <array>
#include <vector>

#include "base/text/trim.h"

namespace ombly::git {

namespace {

constexpr std::size_t kFieldCount = 8;

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A plain unsigned decimal with an optional "+"; anything else, or overflow, reads as 0.
std::uint64_t count_of(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

void read_tracking(std::string_view track, GitReferenceEntry& entry) {
    for (std::string_view part : split(track, ',')) {
        part = text::trim_unicode_white_space(part);
        if (part.size() > 5 && part.starts_with("ahead ")) {
            entry.ahead = count_of(part.substr(6));
        } else if (part.size() >= 7 && part.starts_with("behind ")) {
            entry.behind = count_of(part.substr(7));
        }
    }
}

}  // namespace

std::optional<GitReferenceEntry> decode_reference_line(std::string_view line) {
    const std::vector<std::string_view> fields = split(line, '\t');
    if (fields.size() < kFieldCount) return std::nullopt;
    if (fields[1].size() >= 5 && fields[1].ends_with("/HEAD")) return std::nullopt;

    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> prefixes = {{
        {"refs/heads/", "local"},
        {"refs/remotes/", "remote"},
        {"refs/tags/", "tag"},
    }};
    GitReferenceEntry entry;
    for (const auto& [prefix, kind] : prefixes) {
        if (fields[0].starts_with(prefix)) {
            entry.kind = kind;
            entry.short_name = fields[0].substr(prefix.size());
            break;
        }
    }
    if (entry.kind.empty()) return std::nullopt;
    entry.full_name = fields[0];
    if (!fields[3].empty()) entry.upstream_short_name = std::string(fields[3]);
    if (entry.kind == "local" && entry.upstream_short_name) read_tracking(fields[5], entry);
    if (entry.kind == "tag") entry.peels_to_commit = fields[6] == "commit" || fields[7] == "commit";
    entry.is_current = text::trim_unicode_white_space(fields[2]) == "*";
    return entry;
}

}  // namespace ombly::git

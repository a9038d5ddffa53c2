// Answers of the local history: the store's usage, how the ignore rules treat a path, one
// entry and the list of entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/value.h"

namespace ombly::local_history {

struct HistoryEntry {
    std::string id;
    std::int64_t timestamp = 0;
    std::string relative_path;
    std::string reason;
    std::string content_path;
    std::uint64_t byte_count = 0;
    std::optional<std::string> label;
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

struct IgnoreRegexError {
    // Position of the expression in the request's list.
    std::uint64_t index = 0;
    std::string message;
    friend bool operator==(const IgnoreRegexError&, const IgnoreRegexError&) = default;
};

namespace ignore_match {
struct Hidden {
    friend bool operator==(const Hidden&, const Hidden&) = default;
};
struct Pattern {
    std::string pattern;
    friend bool operator==(const Pattern&, const Pattern&) = default;
};
struct Regex {
    std::uint64_t index = 0;
    friend bool operator==(const Regex&, const Regex&) = default;
};
}  // namespace ignore_match

using HistoryIgnoreMatch = std::variant<ignore_match::Hidden, ignore_match::Pattern, ignore_match::Regex>;

struct HistoryIgnorePreview {
    std::vector<IgnoreRegexError> regex_errors;
    std::vector<std::string> built_in_ignore_patterns;
    std::optional<HistoryIgnoreMatch> matched;
    // None when Git was not asked.
    std::optional<bool> git_ignored;
    friend bool operator==(const HistoryIgnorePreview&, const HistoryIgnorePreview&) = default;
};

// {"usedBytes": ..., "limitBytes": ...}
json::Value encode_history_usage(std::uint64_t used_bytes, std::uint64_t limit_bytes);
json::Value encode_history_ignore_preview(HistoryIgnorePreview preview);
json::Value encode_history_entry(HistoryEntry entry);
// {"entries": [...]}
json::Value encode_history_entries(std::vector<HistoryEntry> entries);

}  // namespace ombly::local_history

#include "local_history/history_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::local_history {
namespace {

struct HistoryUsage {
    std::uint64_t used_bytes = 0;
    std::uint64_t limit_bytes = 0;
};

struct HistoryEntries {
    std::vector<HistoryEntry> entries;
};

}  // namespace
}  // namespace ombly::local_history

namespace ombly::codec {

template <>
struct Record<local_history::HistoryEntry> {
    using T = local_history::HistoryEntry;
    static constexpr std::string_view name = "HistoryEntry";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("timestamp", &T::timestamp),
        required("relativePath", &T::relative_path),
        required("reason", &T::reason),
        required("contentPath", &T::content_path),
        required("byteCount", &T::byte_count),
        optional("label", &T::label).null_when_none(),
    };
};

template <>
struct Record<local_history::IgnoreRegexError> {
    using T = local_history::IgnoreRegexError;
    static constexpr std::string_view name = "IgnoreRegexError";
    static constexpr auto fields = std::tuple{required("index", &T::index), required("message", &T::message)};
};

template <>
struct Record<local_history::ignore_match::Hidden> {
    static constexpr std::string_view name = "HistoryIgnoreMatch::Hidden";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};

template <>
struct Record<local_history::ignore_match::Pattern> {
    using T = local_history::ignore_match::Pattern;
    static constexpr std::string_view name = "HistoryIgnoreMatch::Pattern";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("pattern", &T::pattern)};
};

template <>
struct Record<local_history::ignore_match::Regex> {
    using T = local_history::ignore_match::Regex;
    static constexpr std::string_view name = "HistoryIgnoreMatch::Regex";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("index", &T::index)};
};

template <>
struct TaggedUnion<local_history::HistoryIgnoreMatch> {
    static constexpr std::string_view name = "HistoryIgnoreMatch";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 3> tokens = {"hidden", "pattern", "regex"};
};

template <>
struct Record<local_history::HistoryIgnorePreview> {
    using T = local_history::HistoryIgnorePreview;
    static constexpr std::string_view name = "HistoryIgnorePreview";
    static constexpr auto fields = std::tuple{
        required("regexErrors", &T::regex_errors),
        required("builtInIgnorePatterns", &T::built_in_ignore_patterns),
        optional("matched", &T::matched).null_when_none(),
        optional("gitIgnored", &T::git_ignored).null_when_none(),
    };
};

template <>
struct Record<local_history::HistoryUsage> {
    using T = local_history::HistoryUsage;
    static constexpr std::string_view name = "HistoryUsage";
    static constexpr auto fields = std::tuple{
        required("usedBytes", &T::used_bytes),
        required("limitBytes", &T::limit_bytes),
    };
};

template <>
struct Record<local_history::HistoryEntries> {
    using T = local_history::HistoryEntries;
    static constexpr std::string_view name = "HistoryEntries";
    static constexpr auto fields = std::tuple{required("entries", &T::entries)};
};

}  // namespace ombly::codec

namespace ombly::local_history {

json::Value encode_history_usage(std::uint64_t used_bytes, std::uint64_t limit_bytes) {
    return codec::encode(local_history::HistoryUsage{used_bytes, limit_bytes});
}

json::Value encode_history_ignore_preview(local_history::HistoryIgnorePreview preview) { return codec::encode(preview); }

json::Value encode_history_entry(local_history::HistoryEntry entry) { return codec::encode(entry); }

json::Value encode_history_entries(std::vector<local_history::HistoryEntry> entries) {
    return codec::encode(local_history::HistoryEntries{std::move(entries)});
}

}  // namespace ombly::local_history

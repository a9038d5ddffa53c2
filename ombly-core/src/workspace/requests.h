// The payloads of the workspace commands, each declared once with its codec table. Payloads
// whose wire form is not a plain record (flattened blocks decoded in two passes, untagged
// forms) have their decoders in requests.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "codec/codec.h"
#include "workspace/indexing_policy.h"

namespace ombly::workspace {

struct FileReadRequest {
    std::string root;
    std::string path;
};

struct FileWriteRequest {
    std::string root;
    std::string path;
    std::string text;
};

struct SearchRequest {
    std::vector<std::string> scope_paths;
    std::string root;
    std::vector<std::string> workspace_roots;
    std::string query;
    bool case_sensitive = false;
    bool whole_words = false;
    bool regular_expression = false;
    std::uint64_t max_results = 200;
    std::optional<std::uint64_t> max_file_results;
    std::optional<std::uint64_t> max_content_results;
    std::optional<std::uint64_t> max_symbol_results;
    bool include_generated_file_names = false;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
    std::string file_mask;
};

struct SearchPageRequest {
    SearchRequest search;
    std::optional<std::string> cursor;
    std::optional<std::vector<std::string>> result_kinds;
    std::optional<std::uint64_t> page_size;
};

struct DirectoryListingRequest {
    std::string root;
    std::vector<std::string> paths;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
};

struct WorkspaceChangeFilterRequest {
    std::vector<std::string> paths;
    std::vector<std::string> hidden_file_patterns;  // empty for the bare-array form
};

struct WorkspaceSnapshotRequest {
    std::string root;
    std::vector<std::string> workspace_roots;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
    bool include_tree = true;
};

struct SearchIndexRequest {
    std::string root;
    std::vector<std::string> workspace_roots;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
};

struct SearchIndexUpdateRequest {
    std::string root;
    std::vector<std::string> workspace_roots;
    std::vector<std::string> paths;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
};

struct ReplacementPreviewRequest {
    std::string root;
    std::vector<std::string> workspace_roots;
    std::string query;
    std::string replacement;
    bool case_sensitive = false;
    bool whole_words = false;
    bool regular_expression = false;
    bool preserve_case = false;
    std::string file_mask;
    std::vector<std::string> paths;
    std::map<std::string, std::string> text_overrides;
    std::vector<std::string> hidden_directory_names;
    std::vector<std::string> hidden_file_patterns;
};

struct ConfigureIndexingRequest {
    std::string root;
    std::optional<std::string> owner_id;
    bool refresh = false;
    std::vector<std::string> paths;
    indexing::IndexingSettings settings;
};

struct ReleaseIndexingRequest {
    std::string root;
    std::uint64_t revision = 0;
    std::optional<std::string> owner_id;
};

struct RefreshIndexingRequest {
    std::string root;
    std::string owner_id;
    std::uint64_t revision = 0;
};

// Decoders of the payloads that are not plain records.
Result<SearchPageRequest, codec::DecodeError> decode_search_page_request(const json::Value& payload);
Result<ConfigureIndexingRequest, codec::DecodeError> decode_configure_indexing_request(const json::Value& payload);
Result<WorkspaceChangeFilterRequest, codec::DecodeError> decode_change_filter_request(const json::Value& payload);

}  // namespace ombly::workspace

namespace ombly::codec {

template <>
struct Record<ombly::workspace::FileReadRequest> {
    using T = ombly::workspace::FileReadRequest;
    static constexpr std::string_view name = "FileReadRequest";
    static constexpr auto fields = std::tuple{required("root", &T::root), required("path", &T::path)};
};
template <>
struct Record<ombly::workspace::FileWriteRequest> {
    using T = ombly::workspace::FileWriteRequest;
    static constexpr std::string_view name = "FileWriteRequest";
    static constexpr auto fields =
        std::tuple{required("root", &T::root), required("path", &T::path), required("text", &T::text)};
};
template <>
struct Record<ombly::workspace::SearchRequest> {
    using T = ombly::workspace::SearchRequest;
    static constexpr std::string_view name = "SearchRequest";
    static constexpr auto fields = std::tuple{
        defaulted("scopePaths", &T::scope_paths),
        required("root", &T::root),
        defaulted("workspaceRoots", &T::workspace_roots),
        required("query", &T::query),
        defaulted("caseSensitive", &T::case_sensitive),
        defaulted("wholeWords", &T::whole_words),
        defaulted("regularExpression", &T::regular_expression),
        defaulted("maxResults", &T::max_results),
        // Optional counts: null or missing (also past the end of the array form) means not set.
        defaulted("maxFileResults", &T::max_file_results),
        defaulted("maxContentResults", &T::max_content_results),
        defaulted("maxSymbolResults", &T::max_symbol_results),
        defaulted("includeGeneratedFileNames", &T::include_generated_file_names),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
        defaulted("fileMask", &T::file_mask),
    };
};
template <>
struct Record<ombly::workspace::DirectoryListingRequest> {
    using T = ombly::workspace::DirectoryListingRequest;
    static constexpr std::string_view name = "DirectoryListingRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("paths", &T::paths),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
    };
};
template <>
struct Record<ombly::workspace::WorkspaceChangeFilterRequest> {
    using T = ombly::workspace::WorkspaceChangeFilterRequest;
    static constexpr std::string_view name = "WithRules";
    static constexpr auto fields =
        std::tuple{required("paths", &T::paths), defaulted("hiddenFilePatterns", &T::hidden_file_patterns)};
};
template <>
struct Record<ombly::workspace::WorkspaceSnapshotRequest> {
    using T = ombly::workspace::WorkspaceSnapshotRequest;
    static constexpr std::string_view name = "WorkspaceSnapshotRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("workspaceRoots", &T::workspace_roots),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
        defaulted("includeTree", &T::include_tree),
    };
};
template <>
struct Record<ombly::workspace::SearchIndexRequest> {
    using T = ombly::workspace::SearchIndexRequest;
    static constexpr std::string_view name = "SearchIndexRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("workspaceRoots", &T::workspace_roots),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
    };
};
template <>
struct Record<ombly::workspace::SearchIndexUpdateRequest> {
    using T = ombly::workspace::SearchIndexUpdateRequest;
    static constexpr std::string_view name = "SearchIndexUpdateRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("workspaceRoots", &T::workspace_roots),
        defaulted("paths", &T::paths),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
    };
};
template <>
struct Record<ombly::workspace::ReplacementPreviewRequest> {
    using T = ombly::workspace::ReplacementPreviewRequest;
    static constexpr std::string_view name = "ReplacementPreviewRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("workspaceRoots", &T::workspace_roots),
        required("query", &T::query),
        required("replacement", &T::replacement),
        defaulted("caseSensitive", &T::case_sensitive),
        defaulted("wholeWords", &T::whole_words),
        defaulted("regularExpression", &T::regular_expression),
        defaulted("preserveCase", &T::preserve_case),
        defaulted("fileMask", &T::file_mask),
        defaulted("paths", &T::paths),
        defaulted("textOverrides", &T::text_overrides),
        defaulted("hiddenDirectoryNames", &T::hidden_directory_names),
        defaulted("hiddenFilePatterns", &T::hidden_file_patterns),
    };
};
template <>
struct Record<ombly::workspace::ReleaseIndexingRequest> {
    using T = ombly::workspace::ReleaseIndexingRequest;
    static constexpr std::string_view name = "ReleaseIndexingRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("revision", &T::revision),
        defaulted("ownerId", &T::owner_id),
    };
};
template <>
struct Record<ombly::workspace::RefreshIndexingRequest> {
    using T = ombly::workspace::RefreshIndexingRequest;
    static constexpr std::string_view name = "RefreshIndexingRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("ownerId", &T::owner_id),
        required("revision", &T::revision),
    };
};

}  // namespace ombly::codec

// The in-memory index of one workspace root: the relative path of every file, the byte
// trigrams of each file's lowercased text inverted into posting lists, and the Java
// declarations of .java files. Indexes are cached in the core's index cache keyed by the
// root, the walk's hidden-entry filter and the revision of the root's indexing policy.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/hidden_entries.h"
#include "workspace/posting_table.h"
#include "workspace/workspace_fs.h"

namespace ombly::search_index {

struct IndexedSymbol {
    std::string name;
    std::string kind;  // "type" or "symbol"
    std::uint64_t line = 0;
    std::string text;
};

struct SearchIndexEntry {
    std::string path;
    std::string trigram_bytes;  // the sorted trigram set, delta-encoded as varints
    std::vector<IndexedSymbol> symbols;

    std::vector<std::uint32_t> trigrams() const;
};

struct SearchIndex {
    std::vector<std::optional<SearchIndexEntry>> entries;
    std::vector<std::uint32_t> free_ids;
    std::unordered_map<std::string, std::uint32_t> path_ids;
    PostingTable postings;
    bool paths_only = false;

    mutable std::shared_mutex lock;
};

struct SearchIndexStatus {
    std::uint64_t file_count = 0;
    std::uint64_t symbol_count = 0;
    std::uint64_t posting_count = 0;
};

struct SearchIndexKey {
    std::string root;
    std::string local_root;
    std::vector<std::string> directory_names;
    std::vector<std::string> file_patterns;
    std::vector<std::string> nested_roots;
    std::uint64_t policy_revision = 0;
    bool paths_only = false;

    friend bool operator==(const SearchIndexKey&, const SearchIndexKey&) = default;
};

struct SearchIndexSlot {
    std::mutex lock;
    std::shared_ptr<SearchIndex> index;
};

inline constexpr std::uint64_t kIndexableTextLimit = 2'097'152;

std::vector<std::uint32_t> trigrams(std::string_view text);
std::optional<std::string> read_indexable_text(const RequestContext& context, const std::string& full_path);
// True when the text holds no control character other than tab, LF, VT, FF and CR.
bool is_plain_text(std::string_view text);
std::vector<IndexedSymbol> java_symbols(std::string_view text);

CoreStatus index_file(const RequestContext& context, SearchIndex& index, const std::string& full_path,
                      std::string relative);
void remove_entry(SearchIndex& index, std::uint32_t id);
void update_path(const RequestContext& context, SearchIndex& index, const std::string& full_path,
                 const std::string& relative, const std::optional<workspace_fs::WorkspaceMetadata>& metadata,
                 const files::HiddenEntryFilter& filter);
std::vector<std::uint32_t> live_entry_ids(const SearchIndex& index);
std::vector<std::uint32_t> candidates(const SearchIndex& index, std::string_view query, bool scan_all);
SearchIndexStatus status(const SearchIndex& index);
// Approximate bytes held by the index (paths, trigram lists, postings, symbols).
std::uint64_t memory_bytes(const SearchIndex& index);

files::HiddenEntryFilter nested_roots(const RequestContext& context, files::HiddenEntryFilter filter,
                                      const std::string& root, const std::vector<std::string>& workspace_roots);
using IndexElement = std::pair<SearchIndexKey, std::shared_ptr<SearchIndexSlot>>;

// The cached indexes of one core, one element per key.
class IndexCache {
public:
    IndexCache() = default;
    IndexCache(const IndexCache&) = delete;
    IndexCache& operator=(const IndexCache&) = delete;

    // The slot of `key`, created empty when missing; elements of the same local root and kind
    // under another key are dropped.
    std::shared_ptr<SearchIndexSlot> slot_for(SearchIndexKey key);
    // The slot of `key`, or null.
    std::shared_ptr<SearchIndexSlot> find(const SearchIndexKey& key);
    // Drops every element of the local root.
    void invalidate_local_root(const std::string& local_root);
    // Elements whose local root is `local_root` (a copy of each key and its slot).
    std::vector<IndexElement> entries_of_local_root(const std::string& local_root);
    // Number of cached elements (for tests).
    std::size_t size();

private:
    std::mutex lock_;
    std::vector<IndexElement> entries_;
};

SearchIndexKey registry_key(const RequestContext& context, const std::string& root,
                            const files::HiddenEntryFilter& filter, bool paths_only);
CoreResult<std::shared_ptr<SearchIndex>> get_or_build(const RequestContext& context, const std::string& root,
                                                      const files::HiddenEntryFilter& filter, bool paths_only);
CoreResult<std::shared_ptr<SearchIndex>> get_content_or_paths_index(const RequestContext& context,
                                                                    const std::string& root,
                                                                    const files::HiddenEntryFilter& filter);
void invalidate(const RequestContext& context, const std::string& root);

// Cached elements whose local root is `root` (a copy of each key and its slot).
std::vector<IndexElement> entries_of_root(const RequestContext& context, const std::string& root);

}  // namespace ombly::search_index

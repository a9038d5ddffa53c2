#include "workspace/search_index.h"

#include <algorithm>
#include <array>
#include <utility>
#include <thread>

#include "base/text/utf8.h"
#include "runtime/core.h"
#include "workspace/indexing_policy.h"
#include "workspace/java_declarations.h"
#include "workspace/paths.h"
#include "workspace/remote_files.h"
#include "workspace/text_match.h"
#include "workspace/walk.h"

namespace ombly::search_index {

namespace {

void append_varint(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::string encode_deltas(const std::vector<std::uint32_t>& sorted) {
    std::string out;
    out.reserve(sorted.size() * 2);
    std::uint32_t previous = 0;
    for (std::uint32_t value : sorted) {
        append_varint(out, value - previous);
        previous = value;
    }
    return out;
}

// Marks of the trigrams seen in the current text; cleared after each use.
struct TrigramMarks {
    std::vector<std::uint64_t> bits = std::vector<std::uint64_t>((1u << 24) / 64);
};

// Sorts distinct 24-bit values with three byte-wise counting passes: a file's trigrams run
// into thousands, where this is several times faster than a comparison sort.
void sort_trigrams(std::vector<std::uint32_t>& values) {
    if (values.size() < 256) {
        std::sort(values.begin(), values.end());
        return;
    }
    thread_local std::vector<std::uint32_t> scratch;
    scratch.resize(values.size());
    std::array<std::array<std::uint32_t, 256>, 3> starts{};
    for (std::uint32_t value : values) {
        ++starts[0][value & 0xFF];
        ++starts[1][(value >> 8) & 0xFF];
        ++starts[2][(value >> 16) & 0xFF];
    }
    std::uint32_t* from = values.data();
    std::uint32_t* to = scratch.data();
    for (std::size_t pass = 0; pass < 3; ++pass) {
        std::uint32_t total = 0;
        for (std::uint32_t& start : starts[pass]) total += std::exchange(start, total);
        const unsigned shift = static_cast<unsigned>(pass * 8);
        for (std::size_t i = 0; i < values.size(); ++i) to[starts[pass][(from[i] >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    std::copy(from, from + values.size(), values.data());
}

// Which kinds of bytes the text holds: control bytes other than \t to \r (binary text) and
// bytes from 0x80 (non-ASCII). Blocks without an early exit inside let the compiler vectorize.
struct ByteKinds {
    bool control = false;
    bool high = false;
};

ByteKinds byte_kinds(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t kBlock = 64;
    std::uint8_t control = 0;
    std::uint8_t high = 0;
    const auto add = [&](unsigned char c) {
        control |= static_cast<std::uint8_t>((c < 0x09) | (static_cast<unsigned char>(c - 0x0E) < 0x12) | (c == 0x7F));
        high |= c;
    };
    std::size_t at = 0;
    for (; at + kBlock <= text.size() && !control; at += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) add(bytes[at + i]);
    }
    for (; at < text.size() && !control; ++at) add(bytes[at]);
    return ByteKinds{control != 0, (high & 0x80) != 0};
}

// `Fold` maps each byte before it enters a trigram (ASCII lowercasing for ASCII text, which
// then needs no lowered copy; identity for text already lowered).
template <typename Fold>
std::vector<std::uint32_t> collect_trigrams(std::string_view lowered, Fold fold) {
    std::vector<std::uint32_t> out;
    if (lowered.size() < 3) return out;
    thread_local TrigramMarks marks;
    const auto* bytes = reinterpret_cast<const unsigned char*>(lowered.data());
    std::uint32_t t = (std::uint32_t(fold(bytes[0])) << 8) | fold(bytes[1]);
    for (std::size_t i = 2; i < lowered.size(); ++i) {
        t = ((t << 8) | fold(bytes[i])) & 0xFFFFFF;
        std::uint64_t& word = marks.bits[t >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (t & 63);
        if (!(word & bit)) {
            word |= bit;
            out.push_back(t);
        }
    }
    for (std::uint32_t value : out) marks.bits[value >> 6] = 0;
    sort_trigrams(out);
    return out;
}

std::vector<std::uint32_t> trigrams_of_lowered(std::string_view lowered) {
    return collect_trigrams(lowered, [](unsigned char c) { return c; });
}

// The trigrams of the text's Unicode lowercase form.
std::vector<std::uint32_t> trigrams_of_text(std::string_view text) {
    if (byte_kinds(text).high) return trigrams_of_lowered(files::lowercase(text));
    return collect_trigrams(text, [](unsigned char c) -> unsigned char { return (c >= 'A' && c <= 'Z') ? c + 32 : c; });
}

bool ends_with_java(std::string_view relative) {
    if (relative.size() < 5) return false;
    return files::lowercase(relative.substr(relative.size() - 5)) == ".java" ||
           files::lowercase(relative).ends_with(".java");
}

void collect_symbols(const std::vector<JavaDeclaration>& found, std::string_view kind, std::string_view text,
                     std::vector<IndexedSymbol>& out) {
    std::size_t line = 1;
    std::size_t counted_to = 0;
    for (const JavaDeclaration& declaration : found) {
        line += static_cast<std::size_t>(std::count(text.begin() + counted_to, text.begin() + declaration.start, '\n'));
        counted_to = declaration.start;
        out.push_back(IndexedSymbol{std::string(declaration.name), std::string(kind), line,
                                    std::string(files::line_at_offset(text, declaration.start))});
    }
}

}  // namespace

std::vector<std::uint32_t> SearchIndexEntry::trigrams() const {
    std::vector<std::uint32_t> out;
    std::uint32_t value = 0;
    std::uint32_t delta = 0;
    int shift = 0;
    for (char c : trigram_bytes) {
        const auto byte = static_cast<unsigned char>(c);
        delta |= std::uint32_t(byte & 0x7F) << shift;
        if (byte & 0x80) {
            shift += 7;
            continue;
        }
        value += delta;
        out.push_back(value);
        delta = 0;
        shift = 0;
    }
    return out;
}

std::vector<std::uint32_t> trigrams(std::string_view text) { return trigrams_of_text(text); }

bool is_plain_text(std::string_view text) { return !byte_kinds(text).control; }

std::optional<std::string> read_indexable_text(const RequestContext& context, const std::string& full_path) {
    auto meta = workspace_fs::metadata(context, full_path);
    if (!meta || meta->kind != workspace_fs::FileKind::File || meta->size > kIndexableTextLimit) return std::nullopt;
    auto bytes = workspace_fs::read(context, full_path, kIndexableTextLimit);
    if (!bytes || bytes->size() > kIndexableTextLimit) return std::nullopt;
    const ByteKinds kinds = byte_kinds(*bytes);
    if (kinds.control || (kinds.high && !text::is_valid_utf8(*bytes))) return std::nullopt;
    return std::move(bytes).value();
}

std::vector<IndexedSymbol> java_symbols(std::string_view text) {
    std::vector<IndexedSymbol> out;
    collect_symbols(java_type_declarations(text), "type", text, out);
    collect_symbols(java_method_declarations(text), "symbol", text, out);
    std::stable_sort(out.begin(), out.end(), [](const IndexedSymbol& a, const IndexedSymbol& b) {
        if (a.line != b.line) return a.line < b.line;
        return a.name < b.name;
    });
    return out;
}

namespace {

// What indexing one file produces before it enters the index; computed without the index,
// so that a build can prepare files on several threads.
struct PreparedFile {
    std::string relative;
    std::vector<std::uint32_t> grams;
    std::vector<IndexedSymbol> symbols;
};

PreparedFile prepare_file(const RequestContext& context, const std::string& full_path, std::string relative,
                          bool paths_only) {
    PreparedFile out{std::move(relative), {}, {}};
    if (paths_only) return out;
    if (auto text = read_indexable_text(context, full_path)) {
        out.grams = trigrams_of_text(*text);
        if (ends_with_java(out.relative)) out.symbols = java_symbols(*text);
    }
    return out;
}

CoreStatus insert_prepared(SearchIndex& index, PreparedFile prepared) {
    if (auto existing = index.path_ids.find(prepared.relative); existing != index.path_ids.end()) {
        remove_entry(index, existing->second);
    }
    std::uint32_t id = 0;
    if (!index.free_ids.empty()) {
        id = index.free_ids.back();
        index.free_ids.pop_back();
    } else {
        if (index.entries.size() > 0xFFFFFFFFull) {
            return fail(CoreError::make(CoreErrorCode::Unknown, "search index is too large"));
        }
        id = static_cast<std::uint32_t>(index.entries.size());
    }
    for (std::uint32_t t : prepared.grams) {
        std::vector<std::uint32_t>& list = index.postings.get_or_create(t);
        // Builds hand out ascending ids: appending is the common case.
        if (list.empty() || list.back() < id) {
            list.push_back(id);
            continue;
        }
        auto at = std::lower_bound(list.begin(), list.end(), id);
        if (at == list.end() || *at != id) list.insert(at, id);
    }
    SearchIndexEntry entry;
    entry.path = prepared.relative;
    entry.trigram_bytes = encode_deltas(prepared.grams);
    entry.symbols = std::move(prepared.symbols);
    if (id == index.entries.size()) index.entries.emplace_back(std::move(entry));
    else index.entries[id] = std::move(entry);
    index.path_ids[std::move(prepared.relative)] = id;
    return Ok{};
}

}  // namespace

CoreStatus index_file(const RequestContext& context, SearchIndex& index, const std::string& full_path,
                      std::string relative) {
    return insert_prepared(index, prepare_file(context, full_path, std::move(relative), index.paths_only));
}

void remove_entry(SearchIndex& index, std::uint32_t id) {
    if (id >= index.entries.size() || !index.entries[id]) return;
    for (std::uint32_t t : index.entries[id]->trigrams()) {
        auto* found = index.postings.find(t);
        if (!found) continue;
        auto& list = *found;
        auto at = std::lower_bound(list.begin(), list.end(), id);
        if (at != list.end() && *at == id) list.erase(at);
        if (list.empty()) index.postings.erase(t);
    }
    index.entries[id].reset();
    index.free_ids.push_back(id);
}

void update_path(const RequestContext& context, SearchIndex& index, const std::string& full_path,
                 const std::string& relative, const std::optional<workspace_fs::WorkspaceMetadata>& metadata,
                 const files::HiddenEntryFilter& filter) {
    if (auto found = index.path_ids.find(relative); found != index.path_ids.end()) {
        const std::uint32_t id = found->second;
        index.path_ids.erase(found);
        remove_entry(index, id);
    }
    if (metadata && metadata->kind == workspace_fs::FileKind::File && !matches_patterns(filter, relative, false)) {
        (void)index_file(context, index, full_path, relative);
    }
}

std::vector<std::uint32_t> live_entry_ids(const SearchIndex& index) {
    std::vector<std::uint32_t> out;
    out.reserve(index.path_ids.size());
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
        if (index.entries[i]) out.push_back(static_cast<std::uint32_t>(i));
    }
    return out;
}

std::vector<std::uint32_t> candidates(const SearchIndex& index, std::string_view query, bool scan_all) {
    if (index.paths_only || scan_all || query.size() < 3) return live_entry_ids(index);
    for (unsigned char c : query) {
        if (c >= 0x80) return live_entry_ids(index);
    }
    const std::vector<std::uint32_t> wanted = trigrams(query);
    if (wanted.empty()) return live_entry_ids(index);
    std::vector<const std::vector<std::uint32_t>*> lists;
    for (std::uint32_t t : wanted) {
        const auto* found = index.postings.find(t);
        if (!found) return {};
        lists.push_back(found);
    }
    std::stable_sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<std::uint32_t> out;
    for (std::uint32_t id : *lists.front()) {
        if (id >= index.entries.size() || !index.entries[id]) continue;
        bool everywhere = true;
        for (std::size_t k = 1; k < lists.size() && everywhere; ++k) {
            everywhere = std::binary_search(lists[k]->begin(), lists[k]->end(), id);
        }
        if (everywhere) out.push_back(id);
    }
    return out;
}

SearchIndexStatus status(const SearchIndex& index) {
    SearchIndexStatus out;
    for (const auto& entry : index.entries) {
        if (!entry) continue;
        ++out.file_count;
        out.symbol_count += entry->symbols.size();
    }
    index.postings.for_each([&](std::uint32_t, const auto& list) { out.posting_count += list.size(); });
    return out;
}

std::uint64_t memory_bytes(const SearchIndex& index) {
    std::uint64_t total = index.entries.capacity() * sizeof(std::optional<SearchIndexEntry>);
    for (const auto& entry : index.entries) {
        if (!entry) continue;
        total += entry->path.capacity() + entry->trigram_bytes.capacity();
        for (const auto& symbol : entry->symbols) total += sizeof symbol + symbol.name.capacity() + symbol.text.capacity();
    }
    total += index.path_ids.size() * (sizeof(std::string) + 32 + 16);
    total += index.postings.capacity() * (sizeof(std::vector<std::uint32_t>) + 8);
    index.postings.for_each([&](std::uint32_t, const auto& list) { total += list.capacity() * sizeof(std::uint32_t); });
    return total;
}

files::HiddenEntryFilter nested_roots(const RequestContext& context, files::HiddenEntryFilter filter,
                                      const std::string& root, const std::vector<std::string>& workspace_roots) {
    std::vector<std::string> kept;
    for (const std::string& text : workspace_roots) {
        std::string path = files::canonicalize_allowing_missing(context, text).value_or(text);
        if (!files::same_path(path, root) && files::path_starts_with(path, root)) kept.push_back(std::move(path));
    }
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) { return files::path_less(a, b); });
    kept.erase(std::unique(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
                   return files::same_path(a, b);
               }),
               kept.end());
    filter.nested_roots = std::move(kept);
    return filter;
}

SearchIndexKey registry_key(const RequestContext& context, const std::string& root,
                            const files::HiddenEntryFilter& filter, bool paths_only) {
    SearchIndexKey key;
    key.root = root;
    key.local_root = remote_files::host_to_local_path(context, root);
    key.directory_names = filter.directory_names;
    key.file_patterns = filter.file_patterns;
    key.nested_roots = filter.nested_roots;
    const auto policy = indexing::policy_for(context, root);
    key.policy_revision = policy ? policy->revision : 0;
    key.paths_only = paths_only;
    return key;
}

namespace {

// Prepares files on helper threads while the calling thread merges them into the index in
// walk order (and alone runs the cancellation and policy checks). Remote workspaces are read
// on the calling thread only; local files are read by the helpers under the same request.
class ParallelPreparer {
public:
    ParallelPreparer(const RequestContext& context, const std::vector<std::string>& paths, const std::string& root,
                     bool paths_only)
        : context_(context),
          paths_(paths),
          root_(root),
          paths_only_(paths_only),
          results_(paths.size()),
          ready_(paths.size()) {
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t workers =
            paths_only || context.remote() || paths.size() < 64 ? 0 : std::min(hardware, 8u) - 1;
        for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
    }
    ~ParallelPreparer() {
        stop_ = true;
        for (std::thread& worker : workers_) worker.join();
    }
    ParallelPreparer(const ParallelPreparer&) = delete;
    ParallelPreparer& operator=(const ParallelPreparer&) = delete;

    PreparedFile take(std::size_t i) {
        if (workers_.empty()) return prepare(i);
        // Help with the work when the file is not claimed yet, else wait for its worker.
        while (!ready_[i].load(std::memory_order_acquire)) {
            std::size_t claimed = next_.load();
            if (claimed <= i) {
                if (next_.compare_exchange_weak(claimed, claimed + 1)) publish(claimed);
                continue;
            }
            ready_[i].wait(0, std::memory_order_acquire);
        }
        return std::move(results_[i]);
    }

private:
    PreparedFile prepare(std::size_t i) {
        return prepare_file(context_, paths_[i], files::relative_path_string(paths_[i], root_), paths_only_);
    }

    void work() {
        while (!stop_) {
            std::size_t i = next_.fetch_add(1);
            if (i >= paths_.size()) return;
            publish(i);
        }
    }

    void publish(std::size_t i) {
        results_[i] = prepare(i);
        ready_[i].store(1, std::memory_order_release);
        ready_[i].notify_all();
    }

    const RequestContext& context_;
    const std::vector<std::string>& paths_;
    const std::string& root_;
    const bool paths_only_;
    std::vector<PreparedFile> results_;
    std::vector<std::atomic<std::uint8_t>> ready_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

CoreResult<std::shared_ptr<SearchIndex>> build(const RequestContext& context, const std::string& root,
                                               const files::HiddenEntryFilter& filter, bool paths_only) {
    const auto policy = indexing::policy_for(context, root);
    std::vector<std::string> paths;
    if (auto walked = files::walk_search_files(context, root, root, filter, paths, policy.get()); !walked) {
        return fail(std::move(walked).error());
    }
    auto index = std::make_shared<SearchIndex>();
    index->paths_only = paths_only;
    index->path_ids.reserve(paths.size());
    index->entries.reserve(paths.size());
    ParallelPreparer preparer(context, paths, root, paths_only);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        if (policy) {
            if (auto current = check_policy_current(context, *policy); !current)
                return fail(std::move(current).error());
        }
        if (auto added = insert_prepared(*index, preparer.take(i)); !added) return fail(std::move(added).error());
    }
    if (policy) {
        if (auto current = check_policy_current(context, *policy); !current) return fail(std::move(current).error());
    }
    return index;
}

}  // namespace

std::shared_ptr<SearchIndexSlot> IndexCache::slot_for(SearchIndexKey key) {
    std::lock_guard guard(lock_);
    std::erase_if(entries_, [&](const auto& element) {
        return files::same_path(element.first.local_root, key.local_root) &&
               element.first.paths_only == key.paths_only && !(element.first == key);
    });
    for (auto& [existing, existing_slot] : entries_) {
        if (existing == key) return existing_slot;
    }
    auto slot = std::make_shared<SearchIndexSlot>();
    entries_.emplace_back(std::move(key), slot);
    return slot;
}

std::shared_ptr<SearchIndexSlot> IndexCache::find(const SearchIndexKey& key) {
    std::lock_guard guard(lock_);
    for (auto& [existing, existing_slot] : entries_) {
        if (existing == key) return existing_slot;
    }
    return nullptr;
}

void IndexCache::invalidate_local_root(const std::string& local_root) {
    std::lock_guard guard(lock_);
    std::erase_if(entries_,
                  [&](const auto& element) { return files::same_path(element.first.local_root, local_root); });
}

std::vector<IndexElement> IndexCache::entries_of_local_root(const std::string& local_root) {
    std::vector<IndexElement> out;
    std::lock_guard guard(lock_);
    for (const auto& element : entries_) {
        if (files::same_path(element.first.local_root, local_root)) out.push_back(element);
    }
    return out;
}

std::size_t IndexCache::size() {
    std::lock_guard guard(lock_);
    return entries_.size();
}

CoreResult<std::shared_ptr<SearchIndex>> get_or_build(const RequestContext& context, const std::string& root,
                                                      const files::HiddenEntryFilter& filter, bool paths_only) {
    std::shared_ptr<SearchIndexSlot> slot =
        context.core.search_indexes().slot_for(registry_key(context, root, filter, paths_only));
    std::lock_guard slot_guard(slot->lock);
    if (slot->index) return slot->index;
    auto built = build(context, root, filter, paths_only);
    if (!built) return built;
    slot->index = *built;
    return built;
}

CoreResult<std::shared_ptr<SearchIndex>> get_content_or_paths_index(const RequestContext& context,
                                                                    const std::string& root,
                                                                    const files::HiddenEntryFilter& filter) {
    std::shared_ptr<SearchIndexSlot> slot =
        context.core.search_indexes().find(registry_key(context, root, filter, false));
    if (slot) {
        std::unique_lock slot_guard(slot->lock, std::try_to_lock);
        if (slot_guard.owns_lock() && slot->index) return slot->index;
    }
    return get_or_build(context, root, filter, true);
}

void invalidate(const RequestContext& context, const std::string& root) {
    context.core.search_indexes().invalidate_local_root(remote_files::host_to_local_path(context, root));
}

std::vector<IndexElement> entries_of_root(const RequestContext& context, const std::string& root) {
    return context.core.search_indexes().entries_of_local_root(remote_files::host_to_local_path(context, root));
}

}  // namespace ombly::search_index

#include "workspace/search_everywhere.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <shared_mutex>

#include "base/text/trim.h"
#include "git/execution_events.h"
#include "json/writer.h"
#include "protocol/cancellation.h"
#include "workspace/ignore_oracle.h"
#include "workspace/indexing_policy.h"
#include "workspace/name_matching.h"
#include "workspace/paths.h"
#include "workspace/remote_files.h"
#include "workspace/search_expression.h"
#include "workspace/search_index.h"
#include "workspace/text_match.h"
#include "workspace/workspace_search.h"

namespace ombly::files {

namespace {

using Clock = std::chrono::steady_clock;

json::Value strings(const std::vector<std::string>& values) {
    json::Array out;
    for (const std::string& value : values) out.push_back(json::Value(value));
    return json::Value(std::move(out));
}

json::Value optional_count(const std::optional<std::uint64_t>& value) {
    return value ? json::Value(*value) : json::Value();
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Publishes the file, type and symbol hits found so far, at most one event per 100 ms.
struct PartialResults {
    git::ExecutionEventContext* events;  // the request's receiver, or null
    std::optional<Clock::time_point> last;

    void publish(std::vector<SearchMatch>& files, std::size_t file_limit, std::vector<SearchMatch>& types,
                 std::vector<SearchMatch>& symbols, std::size_t symbol_limit, std::size_t overall, bool final) {
        if (!events) return;
        if (files.empty() && types.empty() && symbols.empty()) return;
        const auto now = Clock::now();
        if (!final && last && now - *last < std::chrono::milliseconds(100)) return;
        std::vector<SearchMatch> copied;
        auto take = [&](std::vector<SearchMatch>& list, std::size_t limit) {
            std::stable_sort(list.begin(), list.end(), [](const SearchMatch& a, const SearchMatch& b) {
                return search_paging::compare_matches(a, b) < 0;
            });
            if (list.size() > limit + 1) list.resize(limit + 1);
            const std::size_t count = std::min({limit, list.size(), overall - std::min(overall, copied.size())});
            copied.insert(copied.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
        };
        take(files, file_limit);
        take(types, symbol_limit);
        take(symbols, symbol_limit);
        last = now;
        if (!events) return;
        json::Object event;
        event.append_new("type", json::Value("searchResults"));
        event.append_new("results", encode_search_matches(copied));
        git::emit_event(events, std::move(event));
    }
};

void add_hit(search_paging::SearchPage* page, std::vector<SearchMatch>& list, SearchMatch hit, std::size_t limit) {
    if (page) search_paging::insert_ranked(*page, list, std::move(hit), limit);
    else list.push_back(std::move(hit));
}

void close_list(search_paging::SearchPage* page, std::string_view kind, std::vector<SearchMatch>& list,
                std::size_t limit) {
    if (page) {
        search_paging::close_kind_page(*page, kind, list, limit);
        return;
    }
    std::stable_sort(list.begin(), list.end(), [](const SearchMatch& a, const SearchMatch& b) {
        return search_paging::compare_matches(a, b) < 0;
    });
    if (list.size() > limit) list.resize(limit);
}

}  // namespace

std::string search_fingerprint(const RequestContext& context, const workspace::SearchPageRequest& request,
                               std::uint64_t page_size) {
    const workspace::SearchRequest& s = request.search;
    json::Object search;
    search.append_new("scopePaths", strings(s.scope_paths));
    search.append_new("root", json::Value(s.root));
    search.append_new("workspaceRoots", strings(s.workspace_roots));
    search.append_new("query", json::Value(s.query));
    search.append_new("caseSensitive", json::Value(s.case_sensitive));
    search.append_new("wholeWords", json::Value(s.whole_words));
    search.append_new("regularExpression", json::Value(s.regular_expression));
    search.append_new("maxResults", json::Value(s.max_results));
    search.append_new("maxFileResults", optional_count(s.max_file_results));
    search.append_new("maxContentResults", optional_count(s.max_content_results));
    search.append_new("maxSymbolResults", optional_count(s.max_symbol_results));
    search.append_new("includeGeneratedFileNames", json::Value(s.include_generated_file_names));
    search.append_new("hiddenDirectoryNames", strings(s.hidden_directory_names));
    search.append_new("hiddenFilePatterns", strings(s.hidden_file_patterns));
    search.append_new("fileMask", json::Value(s.file_mask));
    json::Array parts;
    parts.push_back(json::Value(std::uint64_t{1}));
    parts.push_back(json::Value(std::move(search)));
    parts.push_back(request.result_kinds ? strings(*request.result_kinds) : json::Value());
    parts.push_back(json::Value(page_size));
    parts.push_back(json::Value(remote_files::host_to_local_path(context, s.root)));
    auto text = json::write(json::Value(std::move(parts)));
    return sha256_hex(text ? *text : std::string());
}

CoreResult<std::vector<SearchMatch>> search_everywhere_matches(const RequestContext& context,
                                                               const workspace::SearchRequest& request,
                                                               search_paging::SearchPage* page) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const auto policy = indexing::policy_for(context, *root);
    const std::string_view query = ombly::text::trim_unicode_white_space(request.query);
    if (query.empty()) return std::vector<SearchMatch>{};
    const HiddenEntryFilter filter = search_index::nested_roots(
        context, resolve_hidden_entries(request.hidden_directory_names, request.hidden_file_patterns), *root,
        request.workspace_roots);
    auto expression =
        SearchExpression::compile(query, request.case_sensitive, request.whole_words, request.regular_expression);
    if (!expression) return fail(std::move(expression).error());
    const std::vector<std::string> masks = split_comma_list(request.file_mask);
    SearchLimits limits = search_limits(request);
    if (page) {
        if (page->exhausted[0]) limits.files = 0;
        if (page->exhausted[1] && page->exhausted[2]) limits.symbols = 0;
        if (page->exhausted[3]) limits.content = 0;
    }
    const name_matching::MatchOptions match_options{request.query, request.case_sensitive, request.whole_words,
                                                    request.regular_expression};
    std::vector<SearchMatch> file_hits, type_hits, symbol_hits, content_hits;
    PartialResults partial{context.events, std::nullopt};

    if (limits.files > 0) {
        HiddenEntryFilter names_filter = filter;
        names_filter.directory_names =
            without_generated_directory_names(filter.directory_names, request.include_generated_file_names);
        auto index = search_index::get_or_build(context, *root, names_filter, true);
        if (!index) return fail(std::move(index).error());
        std::shared_lock guard((*index)->lock);
        for (std::uint32_t id : search_index::live_entry_ids(**index)) {
            if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
            const std::string& path = (*index)->entries[id]->path;
            if (!path_in_scope(request.scope_paths, path) || !passes_masks(masks, path)) continue;
            SearchMatch hit{"file", path, std::nullopt, path};
            if (name_matching::match_name(match_options, *expression, file_name_of(path), hit)) {
                if (!hit.matching_degree) hit.matching_degree = 0;
            } else if (name_matching::match_name(match_options, *expression, path, hit)) {
                hit.matching_degree = -1;
                hit.name_match_ranges.clear();
            } else {
                continue;
            }
            add_hit(page, file_hits, std::move(hit), limits.files);
            partial.publish(file_hits, limits.files, type_hits, symbol_hits, limits.symbols, limits.overall, false);
        }
        partial.publish(file_hits, limits.files, type_hits, symbol_hits, limits.symbols, limits.overall, true);
    }

    std::shared_ptr<search_index::SearchIndex> index;
    if (limits.symbols > 0) {
        auto built = search_index::get_or_build(context, *root, filter, false);
        if (!built) return fail(std::move(built).error());
        index = *built;
    } else if (limits.content > 0) {
        auto built = search_index::get_content_or_paths_index(context, *root, filter);
        if (!built) return fail(std::move(built).error());
        index = *built;
    }
    std::shared_lock<std::shared_mutex> guard;
    if (index) guard = std::shared_lock(index->lock);

    if (limits.symbols > 0) {
        for (std::uint32_t id : search_index::live_entry_ids(*index)) {
            if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
            const auto& entry = *index->entries[id];
            if (!path_in_scope(request.scope_paths, entry.path) || !passes_masks(masks, entry.path)) continue;
            for (const auto& symbol : entry.symbols) {
                SearchMatch hit{symbol.kind, entry.path, symbol.line, symbol.text};
                hit.symbol_name = symbol.name;
                if (!name_matching::match_name(match_options, *expression, symbol.name, hit)) continue;
                add_hit(page, symbol.kind == "type" ? type_hits : symbol_hits, std::move(hit), limits.symbols);
                partial.publish(file_hits, limits.files, type_hits, symbol_hits, limits.symbols, limits.overall, false);
            }
        }
    }
    partial.publish(file_hits, limits.files, type_hits, symbol_hits, limits.symbols, limits.overall, true);
    close_list(page, "file", file_hits, limits.files);
    close_list(page, "type", type_hits, limits.symbols);
    close_list(page, "symbol", symbol_hits, limits.symbols);

    if (limits.content > 0) {
        workspace::SearchRequest content_request = request;
        content_request.max_file_results = 0;
        if (page) content_request.max_content_results = limits.content + 1;
        auto found = search_paths_and_content(context, *root, content_request, query, *index, page);
        if (!found) return fail(std::move(found).error());
        content_hits = std::move(found).value();
        if (page) search_paging::close_kind_page(*page, "content", content_hits, limits.content);
    }
    std::vector<SearchMatch> all;
    for (auto* list : {&file_hits, &type_hits, &symbol_hits, &content_hits}) {
        all.insert(all.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
    }
    if (all.size() > limits.overall) all.resize(limits.overall);
    if (guard.owns_lock()) guard.unlock();

    std::vector<std::string> paths;
    for (const SearchMatch& hit : all) paths.push_back(hit.path);
    if (!paths.empty()) {
        auto ignored = indexing::ignore_oracle().check_ignore_paths(context, *root, paths);
        if (!ignored) return fail(std::move(ignored).error());
        if (*ignored) {
            for (SearchMatch& hit : all) hit.is_ignored = (*ignored)->contains(hit.path);
        }
    }
    if (policy) {
        if (auto current = search_index::check_policy_current(context, *policy); !current)
            return fail(std::move(current).error());
    }
    return all;
}

}  // namespace ombly::files

namespace ombly::search_paging {

CoreResult<json::Value> search_everywhere(const RequestContext& context, const workspace::SearchPageRequest& request) {
    if (!request.page_size) {
        auto matches = files::search_everywhere_matches(context, request.search, nullptr);
        if (!matches) return fail(std::move(matches).error());
        return files::encode_search_matches(*matches);
    }
    const std::uint64_t page_size = *request.page_size;
    if (page_size < 1 || page_size > 200) {
        return fail(core_error_from_message("Search page size must be between 1 and 200"));
    }
    const std::string fingerprint = files::search_fingerprint(context, request, page_size);
    SearchPage page;
    if (request.cursor) {
        if (request.cursor->size() > 65'536) return fail(core_error_from_message("Search cursor is too large"));
        auto decoded = decode_search_cursor(*request.cursor);
        if (!decoded) return fail(core_error_from_message("Invalid search cursor"));
        if (decoded->fingerprint != fingerprint) {
            return fail(core_error_from_message("Search cursor belongs to another query"));
        }
        page = std::move(*decoded);
    } else {
        page.fingerprint = fingerprint;
    }
    if (request.result_kinds) {
        constexpr std::string_view kKinds[4] = {"file", "type", "symbol", "content"};
        for (const std::string& token : *request.result_kinds) {
            if (std::find(std::begin(kKinds), std::end(kKinds), token) == std::end(kKinds)) {
                return fail(core_error_from_message("Invalid search result kind"));
            }
        }
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const auto& kinds = *request.result_kinds;
            if (std::find(kinds.begin(), kinds.end(), kKinds[slot]) == kinds.end()) page.exhausted[slot] = true;
        }
    }
    if (ombly::text::trim_unicode_white_space(request.search.query).empty()) page.exhausted.fill(true);
    workspace::SearchRequest page_request = request.search;
    auto capped = [&](const std::optional<std::uint64_t>& value) { return std::min(value.value_or(page_size), page_size); };
    page_request.max_file_results = capped(request.search.max_file_results);
    page_request.max_content_results = capped(request.search.max_content_results);
    page_request.max_symbol_results = capped(request.search.max_symbol_results);
    page_request.max_results = 4 * page_size;
    auto matches = files::search_everywhere_matches(context, page_request, &page);
    if (!matches) return fail(std::move(matches).error());
    json::Value answer = files::encode_search_matches(*matches);
    const bool done = std::all_of(page.exhausted.begin(), page.exhausted.end(), [](bool flag) { return flag; });
    answer.as_object().append_new("nextCursor", done ? json::Value() : json::Value(encode_search_cursor(page)));
    return answer;
}

}  // namespace ombly::search_paging

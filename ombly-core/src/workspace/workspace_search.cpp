#include "workspace/workspace_search.h"

#include <algorithm>

#include "base/text/trim.h"
#include "protocol/cancellation.h"
#include "workspace/indexing_policy.h"
#include "workspace/paths.h"
#include "workspace/search_expression.h"
#include "workspace/text_match.h"

namespace ombly::files {

SearchLimits search_limits(const workspace::SearchRequest& request) {
    SearchLimits limits;
    limits.overall = static_cast<std::size_t>(std::clamp<std::uint64_t>(request.max_results, 1, 10'000));
    auto capped = [&](const std::optional<std::uint64_t>& value) {
        return value ? static_cast<std::size_t>(std::min<std::uint64_t>(*value, limits.overall)) : limits.overall;
    };
    limits.files = capped(request.max_file_results);
    limits.content = capped(request.max_content_results);
    limits.symbols = capped(request.max_symbol_results);
    return limits;
}

bool passes_masks(const std::vector<std::string>& masks, std::string_view relative) {
    if (masks.empty()) return true;
    const std::string_view name = file_name_of(relative);
    for (const std::string& mask : masks) {
        if (wildcard_match(mask, name)) return true;
    }
    return false;
}

CoreResult<std::vector<SearchMatch>> search_paths_and_content(const RequestContext& context, const std::string& root,
                                                              const workspace::SearchRequest& request,
                                                              std::string_view query,
                                                              const search_index::SearchIndex& index,
                                                              search_paging::SearchPage* page) {
    auto expression =
        SearchExpression::compile(query, request.case_sensitive, request.whole_words, request.regular_expression);
    if (!expression) return fail(std::move(expression).error());
    const std::vector<std::string> masks = split_comma_list(request.file_mask);
    const SearchLimits limits = search_limits(request);
    std::vector<SearchMatch> file_hits;
    std::vector<SearchMatch> content_hits;
    auto total = [&] { return file_hits.size() + content_hits.size(); };

    for (std::uint32_t id : search_index::live_entry_ids(index)) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        if (file_hits.size() >= limits.files || total() >= limits.overall) break;
        const std::string& path = index.entries[id]->path;
        if (!path_in_scope(request.scope_paths, path) || !passes_masks(masks, path)) continue;
        if (expression->is_match(path)) file_hits.push_back(SearchMatch{"file", path, std::nullopt, path});
    }

    std::vector<std::uint32_t> ids = search_index::candidates(index, query, request.regular_expression);
    if (page) {
        std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
            return index.entries[a]->path < index.entries[b]->path;
        });
    }
    const auto& content_after = page ? page->after[3] : std::optional<search_paging::Position>();
    for (std::uint32_t id : ids) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        if (content_hits.size() >= limits.content || total() >= limits.overall) break;
        if (id >= index.entries.size() || !index.entries[id]) continue;
        const std::string& path = index.entries[id]->path;
        if (content_after && path < content_after->path) continue;
        if (!path_in_scope(request.scope_paths, path) || !passes_masks(masks, path)) continue;
        auto text = search_index::read_indexable_text(context, join(root, path));
        if (!text) continue;
        std::optional<CoreError> stopped;
        expression->for_each_matching_line(*text, [&](std::uint64_t line, std::string_view content) {
            if (auto check = context.check_operation(); !check) {
                stopped = std::move(check).error();
                return false;
            }
            SearchMatch hit{"content", path, line, std::string(ombly::text::trim_unicode_white_space(content))};
            if (page && !search_paging::accepts_after_cursor(*page, hit)) return true;
            content_hits.push_back(std::move(hit));
            return content_hits.size() < limits.content && total() < limits.overall;
        });
        if (stopped) return fail(std::move(*stopped));
    }
    file_hits.insert(file_hits.end(), std::make_move_iterator(content_hits.begin()),
                     std::make_move_iterator(content_hits.end()));
    return file_hits;
}

CoreResult<std::vector<SearchMatch>> handle_workspace_search(const RequestContext& context,
                                                             const workspace::SearchRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const auto policy = indexing::policy_for(context, *root);
    const std::string_view query = ombly::text::trim_unicode_white_space(request.query);
    if (query.empty()) return std::vector<SearchMatch>{};
    HiddenEntryFilter filter = search_index::nested_roots(
        context, resolve_hidden_entries(request.hidden_directory_names, request.hidden_file_patterns), *root,
        request.workspace_roots);
    auto index = search_index::get_or_build(context, *root, filter, false);
    if (!index) return fail(std::move(index).error());
    std::shared_lock guard((*index)->lock);
    auto hits = search_paths_and_content(context, *root, request, query, **index, nullptr);
    if (!hits) return hits;
    if (policy) {
        if (auto current = search_index::check_policy_current(context, *policy); !current)
            return fail(std::move(current).error());
    }
    return hits;
}

}  // namespace ombly::files

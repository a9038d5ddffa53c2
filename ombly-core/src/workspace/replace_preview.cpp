#include "workspace/replace_preview.h"

#include <re2/re2.h>

#include <algorithm>
#include <shared_mutex>

#include "base/text/lossy_decode.h"
#include "base/text/trim.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"
#include "protocol/cancellation.h"
#include "workspace/indexing_policy.h"
#include "workspace/paths.h"
#include "workspace/search_index.h"
#include "workspace/text_match.h"
#include "workspace/workspace_search.h"

namespace ombly::files {

namespace unicode = platform::text;

namespace {

std::string adapt_case(std::string_view occurrence, std::string_view replacement) {
    bool has_upper = false, has_lower = false;
    std::size_t letters = 0;
    std::optional<char32_t> first_letter;
    for (char32_t c : text::to_utf32_lossy(occurrence)) {
        const bool upper = unicode::is_uppercase(c);
        const bool lower = unicode::is_lowercase(c);
        has_upper = has_upper || upper;
        has_lower = has_lower || lower;
        if (unicode::is_alphabetic(c)) {
            ++letters;
            if (!first_letter) first_letter = c;
        }
    }
    if (!has_upper && !has_lower) return std::string(replacement);
    if (has_upper && !has_lower && letters >= 2) return unicode::to_upper(replacement);
    if (first_letter && unicode::is_uppercase(*first_letter) && !replacement.empty()) {
        const std::u32string chars = text::to_utf32_lossy(replacement);
        std::string out;
        for (char32_t c : unicode::upper_of(chars[0])) text::append_utf8(out, c);
        for (std::size_t i = 1; i < chars.size(); ++i) text::append_utf8(out, chars[i]);
        return out;
    }
    return std::string(replacement);
}

// The searched copy of a line and, per byte of the copy, the original byte range of the
// character it came from, so that occurrences map back to whole characters.
struct SearchedLine {
    std::string copy;
    std::vector<std::pair<std::size_t, std::size_t>> origin;  // per copy byte: [start, end) in the line
};

SearchedLine searched_line(std::string_view line, bool case_sensitive) {
    SearchedLine out;
    if (case_sensitive) {
        out.copy = std::string(line);
        return out;
    }
    std::size_t at = 0;
    for (char32_t c : text::to_utf32_lossy(line)) {
        std::string original;
        text::append_utf8(original, c);
        const std::size_t length = std::min(original.size(), line.size() - at);
        const std::size_t before = out.copy.size();
        for (char32_t l : unicode::lower_of(c)) text::append_utf8(out.copy, l);
        for (std::size_t k = before; k < out.copy.size(); ++k) out.origin.emplace_back(at, at + length);
        at += length;
    }
    return out;
}

// "$1", "${1}", "$name", "${name}" and "$$" in RE2's rewrite syntax (a backslash and the group number; a doubled backslash for a
// backslash); a reference to a group that does not exist stands for the empty text.
std::string rewrite_replacement(std::string_view replacement, const re2::RE2& regex) {
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\') {
            out += "\\\\";
            continue;
        }
        if (c != '$' || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        if (replacement[i + 1] == '$') {
            out += '$';
            ++i;
            continue;
        }
        std::string name;
        std::size_t next = i + 1;
        if (replacement[next] == '{') {
            const std::size_t close = replacement.find('}', next);
            if (close == std::string_view::npos) {
                out += c;
                continue;
            }
            name = std::string(replacement.substr(next + 1, close - next - 1));
            next = close + 1;
        } else {
            while (next < replacement.size() &&
                   (std::isalnum(static_cast<unsigned char>(replacement[next])) || replacement[next] == '_')) {
                name += replacement[next++];
            }
        }
        if (name.empty()) {
            out += c;
            continue;
        }
        i = next - 1;
        int group = -1;
        if (std::all_of(name.begin(), name.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
            if (name.size() < 3) group = std::stoi(name);
        } else if (auto found = regex.NamedCapturingGroups().find(name); found != regex.NamedCapturingGroups().end()) {
            group = found->second;
        }
        if (group >= 0 && group <= regex.NumberOfCapturingGroups() && group <= 9) out += "\\" + std::to_string(group);
    }
    return out;
}

}  // namespace

std::pair<std::string, std::uint64_t> replace_line(std::string_view line, const SearchExpression& expression,
                                                   std::string_view replacement, bool preserve_case) {
    if (const re2::RE2* regex = expression.regex()) {
        std::string out(line);
        const std::string rewrite = rewrite_replacement(replacement, *regex);
        const int count = RE2::GlobalReplace(&out, *regex, rewrite);
        return {out, static_cast<std::uint64_t>(std::max(count, 0))};
    }
    const SearchedLine searched = searched_line(line, expression.case_sensitive());
    const std::string needle = expression.case_sensitive() ? expression.text() : lowercase(expression.text());
    if (needle.empty()) return {std::string(line), 0};
    std::string out;
    std::uint64_t count = 0;
    std::size_t copied = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = next_plain_occurrence(searched.copy, needle, from, expression.whole_words());
        if (at == std::string::npos) break;
        from = at + needle.size();
        std::size_t start = at, end = at + needle.size();
        if (!searched.origin.empty()) {
            start = searched.origin[at].first;
            end = searched.origin[at + needle.size() - 1].second;
        }
        if (start < copied) continue;
        out.append(line.substr(copied, start - copied));
        const std::string_view occurrence = line.substr(start, end - start);
        out += preserve_case ? adapt_case(occurrence, replacement) : std::string(replacement);
        copied = end;
        ++count;
    }
    out.append(line.substr(copied));
    return {out, count};
}

CoreResult<ReplacementPreview> handle_replace_preview(const RequestContext& context,
                                                      const workspace::ReplacementPreviewRequest& request) {
    auto root = canonical_workspace_root(context, request.root);
    if (!root) return fail(std::move(root).error());
    const auto policy = indexing::policy_for(context, *root);
    const std::string query(text::trim_unicode_white_space(request.query));
    if (query.empty()) return ReplacementPreview{};
    const HiddenEntryFilter filter = search_index::nested_roots(
        context, resolve_hidden_entries(request.hidden_directory_names, request.hidden_file_patterns), *root,
        request.workspace_roots);
    auto index = search_index::get_or_build(context, *root, filter, false);
    if (!index) return fail(std::move(index).error());
    std::vector<std::string> targets;
    SearchExpression expression;
    {
        std::shared_lock guard((*index)->lock);
        auto compiled =
            SearchExpression::compile(query, request.case_sensitive, request.whole_words, request.regular_expression);
        if (!compiled) return fail(std::move(compiled).error());
        expression = std::move(compiled).value();
        const std::vector<std::uint32_t> ids = search_index::candidates(**index, query, request.regular_expression);
        if (request.paths.empty()) {
            for (std::uint32_t id : ids) targets.push_back((*index)->entries[id]->path);
        } else {
            for (const std::string& path : request.paths) {
                auto normalized = normalize_request_path(path);
                if (!normalized) return fail(std::move(normalized).error());
                const auto known = (*index)->path_ids.find(*normalized);
                if (request.text_overrides.contains(*normalized) || known == (*index)->path_ids.end() ||
                    std::binary_search(ids.begin(), ids.end(), known->second)) {
                    targets.push_back(std::move(normalized).value());
                }
            }
        }
    }
    const std::vector<std::string> masks = split_comma_list(request.file_mask);
    ReplacementPreview preview;
    for (const std::string& target : targets) {
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        auto normalized = normalize_request_path(target);
        if (!normalized) return fail(std::move(normalized).error());
        if (!passes_masks(masks, *normalized)) continue;
        const std::string full = join(*root, *normalized);
        bool nested = false;
        for (const std::string& nested_root : filter.nested_roots) nested = nested || path_starts_with(full, nested_root);
        if (nested) continue;
        auto excluded = indexing::classify_path(context, *root, full, false);
        if (!excluded) return fail(std::move(excluded).error());
        if (*excluded) continue;
        std::optional<std::string> content;
        if (auto found = request.text_overrides.find(*normalized); found != request.text_overrides.end()) {
            content = found->second;
        } else {
            content = search_index::read_indexable_text(context, full);
        }
        if (!content) continue;
        FileReplacement file{*normalized, {}, {}};
        std::string rebuilt;
        std::size_t start = 0;
        std::uint64_t number = 1;
        for (;;) {
            if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
            const std::size_t feed = content->find('\n', start);
            const std::string_view line =
                std::string_view(*content).substr(start, feed == std::string::npos ? std::string::npos : feed - start);
            auto [after, count] = replace_line(line, expression, request.replacement, request.preserve_case);
            if (count > 0) file.matches.push_back(LineReplacement{number, std::string(line), after, count});
            rebuilt += after;
            if (feed == std::string::npos) break;
            rebuilt += '\n';
            start = feed + 1;
            ++number;
        }
        if (file.matches.empty()) continue;
        file.replacement_text = std::move(rebuilt);
        preview.files.push_back(std::move(file));
    }
    std::stable_sort(preview.files.begin(), preview.files.end(),
                     [](const FileReplacement& a, const FileReplacement& b) { return a.path < b.path; });
    if (policy) {
        if (auto current = search_index::check_policy_current(context, *policy); !current)
            return fail(std::move(current).error());
    }
    return preview;
}

json::Value encode_replacement_preview(const ReplacementPreview& preview) {
    json::Array files;
    for (const FileReplacement& file : preview.files) {
        json::Object item;
        item.append_new("path", json::Value(file.path));
        json::Array matches;
        for (const LineReplacement& line : file.matches) {
            json::Object match;
            match.append_new("line", json::Value(line.line));
            match.append_new("before", json::Value(line.before));
            match.append_new("after", json::Value(line.after));
            match.append_new("occurrenceCount", json::Value(line.occurrence_count));
            matches.push_back(json::Value(std::move(match)));
        }
        item.append_new("matches", json::Value(std::move(matches)));
        item.append_new("replacementText", json::Value(file.replacement_text));
        files.push_back(json::Value(std::move(item)));
    }
    json::Object out;
    out.append_new("files", json::Value(std::move(files)));
    return json::Value(std::move(out));
}

}  // namespace ombly::files

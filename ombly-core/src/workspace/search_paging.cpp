#include "workspace/search_paging.h"

#include <algorithm>
#include <climits>

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::search_paging {

namespace {

files::SearchMatch as_match(const Position& position) {
    files::SearchMatch match;
    match.matching_degree = position.degree;
    match.path = position.path;
    match.line = position.line;
    match.symbol_name = position.symbol;
    return match;
}

Position position_of(const files::SearchMatch& match) {
    return Position{match.matching_degree, match.path, match.line, match.symbol_name};
}

json::Value position_json(const Position& position) {
    json::Object out;
    out.append_new("degree", position.degree ? json::Value(*position.degree) : json::Value());
    out.append_new("path", json::Value(position.path));
    out.append_new("line", position.line ? json::Value(*position.line) : json::Value());
    out.append_new("symbol", position.symbol ? json::Value(*position.symbol) : json::Value());
    return json::Value(std::move(out));
}

bool read_position(const json::Value& value, std::optional<Position>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    Position position;
    const json::Value* degree = nullptr;
    const json::Value* path = nullptr;
    const json::Value* line = nullptr;
    const json::Value* symbol = nullptr;
    if (const json::Object* members = value.if_object()) {
        degree = members->find("degree");
        path = members->find("path");
        line = members->find("line");
        symbol = members->find("symbol");
    } else if (const json::Array* items = value.if_array()) {
        if (items->size() != 4) return false;
        degree = &(*items)[0];
        path = &(*items)[1];
        line = &(*items)[2];
        symbol = &(*items)[3];
    } else {
        return false;
    }
    if (!path || !path->is_string()) return false;
    position.path = path->as_string();
    if (degree && !degree->is_null()) {
        if (!degree->is_integer()) return false;
        const std::int64_t d = degree->kind() == json::Kind::Int ? degree->as_int()
                                                                       : static_cast<std::int64_t>(degree->as_uint());
        if (degree->kind() == json::Kind::Uint && degree->as_uint() > 0x7FFFFFFF) return false;
        if (d < INT32_MIN || d > INT32_MAX) return false;
        position.degree = static_cast<std::int32_t>(d);
    }
    if (line && !line->is_null()) {
        if (line->kind() != json::Kind::Uint) return false;
        position.line = line->as_uint();
    }
    if (symbol && !symbol->is_null()) {
        if (!symbol->is_string()) return false;
        position.symbol = symbol->as_string();
    }
    out = std::move(position);
    return true;
}

}  // namespace

std::size_t slot_of(std::string_view kind) {
    if (kind == "file") return 0;
    if (kind == "type") return 1;
    if (kind == "symbol") return 2;
    return 3;
}

bool accepts_after_cursor(const SearchPage& page, const files::SearchMatch& match) {
    const std::size_t slot = slot_of(match.kind);
    if (page.exhausted[slot]) return false;
    if (!page.after[slot]) return true;
    return compare_matches(as_match(*page.after[slot]), match) < 0;
}

void insert_ranked(const SearchPage& page, std::vector<files::SearchMatch>& ranked, files::SearchMatch match,
                   std::size_t limit) {
    if (!accepts_after_cursor(page, match)) return;
    auto at = std::lower_bound(ranked.begin(), ranked.end(), match,
                               [](const files::SearchMatch& a, const files::SearchMatch& b) {
                                   return compare_matches(a, b) < 0;
                               });
    const auto position = static_cast<std::size_t>(at - ranked.begin());
    if (position > limit) return;
    ranked.insert(at, std::move(match));
    if (ranked.size() > limit + 1) ranked.resize(limit + 1);
}

void close_kind_page(SearchPage& page, std::string_view kind, std::vector<files::SearchMatch>& ranked,
                     std::size_t limit) {
    const std::size_t slot = slot_of(kind);
    page.exhausted[slot] = ranked.size() <= limit;
    if (ranked.size() > limit) ranked.resize(limit);
    if (!ranked.empty()) page.after[slot] = position_of(ranked.back());
}

std::string encode_search_cursor(const SearchPage& page) {
    json::Object out;
    out.append_new("fingerprint", json::Value(page.fingerprint));
    json::Array after;
    for (const auto& position : page.after) after.push_back(position ? position_json(*position) : json::Value());
    out.append_new("after", json::Value(std::move(after)));
    json::Array exhausted;
    for (bool flag : page.exhausted) exhausted.push_back(json::Value(flag));
    out.append_new("exhausted", json::Value(std::move(exhausted)));
    auto text = json::write(json::Value(std::move(out)));
    return text ? std::move(text).value() : std::string();
}

std::optional<SearchPage> decode_search_cursor(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::nullopt;
    const json::Value* fingerprint = nullptr;
    const json::Value* after = nullptr;
    const json::Value* exhausted = nullptr;
    if (const json::Object* members = parsed->if_object()) {
        fingerprint = members->find("fingerprint");
        after = members->find("after");
        exhausted = members->find("exhausted");
    } else if (const json::Array* items = parsed->if_array()) {
        if (items->size() != 3) return std::nullopt;
        fingerprint = &(*items)[0];
        after = &(*items)[1];
        exhausted = &(*items)[2];
    }
    if (!fingerprint || !after || !exhausted || !fingerprint->is_string() || !after->is_array() ||
        !exhausted->is_array() || after->as_array().size() != 4 || exhausted->as_array().size() != 4) {
        return std::nullopt;
    }
    SearchPage page;
    page.fingerprint = fingerprint->as_string();
    for (std::size_t i = 0; i < 4; ++i) {
        if (!read_position(after->as_array()[i], page.after[i])) return std::nullopt;
        const json::Value& flag = exhausted->as_array()[i];
        if (!flag.is_bool()) return std::nullopt;
        page.exhausted[i] = flag.as_bool();
    }
    return page;
}

}  // namespace ombly::search_paging

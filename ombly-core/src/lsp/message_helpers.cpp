#include "lsp/message_helpers.h"

#include <algorithm>
#include <array>

#include "base/text/trim.h"

namespace ombly::lsp {

namespace {

constexpr std::array<std::string_view, 6> kUriKeys = {"uri", "oldUri", "newUri", "rootUri", "targetUri", "documentUri"};
constexpr std::array<std::string_view, 10> kOpaqueKeys = {"text",     "data",      "value",        "newText",
                                                          "contents", "settings",  "arguments",    "experimental",
                                                          "documentation", "initializationOptions"};

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

json::Value remapped_changes(const json::Object& changes, const UriMapping& map) {
    json::Object out;
    out.reserve(changes.size());
    for (const json::Member& member : changes) {
        auto mapped = map(member.key);
        // Two keys that map to one URI keep the first position and the later value.
        out.insert(mapped ? std::move(*mapped) : member.key, member.value);
    }
    return json::Value(std::move(out));
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_count(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 20) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Must fit an unsigned 64-bit count.
    return text.size() < 20 || text <= "18446744073709551615";
}

}  // namespace

void rewrite_document_uris(json::Value& body, const UriMapping& map) {
    // An explicit stack: message bodies come from outside and may nest deeply.
    std::vector<json::Value*> pending{&body};
    while (!pending.empty()) {
        json::Value* current = pending.back();
        pending.pop_back();
        std::vector<json::Value*> children;
        if (json::Array* items = current->if_array()) {
            for (json::Value& item : *items) children.push_back(&item);
        } else if (json::Object* members = current->if_object()) {
            for (json::Member& member : *members) {
                if (is_one_of(kUriKeys, member.key) && member.value.is_string()) {
                    if (auto mapped = map(member.value.as_string())) member.value = json::Value(std::move(*mapped));
                } else if (member.key == "changes" && member.value.is_object()) {
                    member.value = remapped_changes(member.value.as_object(), map);
                }
                if (!is_one_of(kOpaqueKeys, member.key)) children.push_back(&member.value);
            }
        }
        // Depth first, in document order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::vector<ConfigurationItem> configuration_items(const json::Value& params) {
    std::vector<ConfigurationItem> items;
    const json::Value* list = params.is_object() ? params.find("items") : nullptr;
    const json::Array* elements = list ? list->if_array() : nullptr;
    if (!elements) return items;
    for (const json::Value& element : *elements) {
        ConfigurationItem item;
        if (element.is_object()) {
            if (const json::Value* scope = element.find("scopeUri"); scope && scope->is_string()) {
                item.scope_uri = scope->as_string();
            }
            if (const json::Value* section = element.find("section"); section && section->is_string()) {
                item.section = section->as_string();
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool is_implementation_count_title(std::string_view title) {
    const auto gap = std::find_if(title.begin(), title.end(), is_white);
    if (gap == title.end()) return false;
    const std::string_view count(title.begin(), gap);
    std::string_view rest(gap, title.end());
    while (!rest.empty() && is_white(rest.front())) rest.remove_prefix(1);
    return is_count(count) && (rest == "implementation" || rest == "implementations");
}

std::vector<json::Value> implementation_code_lenses(const json::Value& lenses) {
    std::vector<json::Value> kept;
    const json::Array* items = lenses.if_array();
    if (!items) return kept;
    for (const json::Value& lens : *items) {
        const json::Value* command = lens.find("command");
        const json::Value* title = command && command->is_object() ? command->find("title") : nullptr;
        const bool by_title = title && title->is_string() && is_implementation_count_title(text::trim_unicode_white_space(title->as_string()));
        const json::Value* data = lens.find("data");
        const json::Array* data_items = data ? data->if_array() : nullptr;
        const bool by_data = data_items && data_items->size() >= 3 && (*data_items)[2] == json::Value("implementations");
        if (by_title || by_data) kept.push_back(lens);
    }
    return kept;
}

}  // namespace ombly::lsp

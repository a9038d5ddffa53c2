// Helpers that work on language-server message bodies: document URIs rewritten for a server
// on a remote host, the items of a `workspace/configuration` request, and the implementation
// code lenses of a code-lens reply.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace ombly::lsp {

// Maps one URI in the caller's chosen direction (local to host, or back); nothing when the
// URI is left as it is.
using UriMapping = std::function<std::optional<std::string>(std::string_view uri)>;

// Rewrites, in place and depth first, the string values of the URI keys (`uri`, `oldUri`,
// `newUri`, `rootUri`, `targetUri`, `documentUri`) and the keys of `changes` maps; the
// values of opaque keys (`text`, `settings`, `initializationOptions`, ...) are not entered.
void rewrite_document_uris(json::Value& body, const UriMapping& map);

struct ConfigurationItem {
    std::optional<std::string> scope_uri;
    std::optional<std::string> section;

    friend bool operator==(const ConfigurationItem&, const ConfigurationItem&) = default;
};

// One item per element of `params.items`; no items unless `params` is an object whose
// `items` is an array.
std::vector<ConfigurationItem> configuration_items(const json::Value& params);

// Whether a trimmed code-lens title reads "<count> implementation(s)" (count: unsigned
// decimal, optionally with "+").
bool is_implementation_count_title(std::string_view title);

// The lenses of a reply (an array) that show implementation counts, by title or by a `data`
// array whose third element is "implementations"; copied unchanged, in order.
std::vector<json::Value> implementation_code_lenses(const json::Value& lenses);

}  // namespace ombly::lsp

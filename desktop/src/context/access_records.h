// The records of access control: the permission catalogue (manifests of permissions and sets
// per namespace) and the resolved access tables (grants per command key, scopes).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "context/glob_pattern.h"
#include "context/url_pattern.h"

namespace ombly::desktop {

// null, boolean, number, string, list or map (keys in byte order).
struct ScopeValue {
    using List = std::vector<ScopeValue>;
    using Map = std::vector<std::pair<std::string, ScopeValue>>;  // kept sorted by key
    std::variant<std::monostate, bool, double, std::string, List, Map> value;

    // A map with one string entry, the only shape this program stores: {"path": "**"}.
    static ScopeValue entry(std::string key, std::string text);
    // The string under `key` of a map value, or null.
    const std::string* string_at(std::string_view key) const;
    friend bool operator==(const ScopeValue&, const ScopeValue&) = default;
};

struct ScopeRecord {
    std::vector<ScopeValue> allow;
    std::vector<ScopeValue> deny;
    friend bool operator==(const ScopeRecord&, const ScopeRecord&) = default;
};

using ScopeId = std::uint64_t;

struct PermissionDefinition {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> allowed_commands;
    std::vector<std::string> denied_commands;
    std::optional<std::vector<ScopeValue>> scope_allow;  // absent and empty are different states
    std::optional<std::vector<ScopeValue>> scope_deny;
};

struct PermissionSetDefinition {
    std::string identifier;
    std::string description;
    std::vector<std::string> permissions;  // identifiers of the same manifest, or qualified ones
};

struct PermissionManifest {
    std::optional<PermissionSetDefinition> default_set;
    std::map<std::string, PermissionDefinition> permissions;
    std::map<std::string, PermissionSetDefinition> permission_sets;
};

using ManifestTable = std::map<std::string, PermissionManifest>;

struct LocalOrigin {};
struct RemoteOrigin {
    UrlPattern pattern;
};
using ExecutionOrigin = std::variant<LocalOrigin, RemoteOrigin>;

struct CommandGrant {
    ExecutionOrigin origin;
    std::vector<GlobPattern> windows;
    std::vector<GlobPattern> webviews;
    std::optional<ScopeId> scope;
};

struct AccessTables {
    std::map<std::string, std::vector<CommandGrant>> allowed;
    std::map<std::string, std::vector<CommandGrant>> denied;
    std::map<ScopeId, ScopeRecord> command_scopes;
    std::map<std::string, ScopeRecord> global_scopes;
    bool app_manifest = false;
};

// "plugin:" + namespace without a leading "core:" + "|" + command.
std::string command_key(std::string_view namespace_key, std::string_view command);

// A qualified identifier split at its last ":"; nothing when there is no ":".
std::optional<std::pair<std::string, std::string>> split_qualified(std::string_view qualified);

}  // namespace ombly::desktop

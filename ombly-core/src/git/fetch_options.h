// The options of one Git fetch: which remote, whether stale references are pruned, and
// how submodules and tags take part. "Inherit" leaves the choice to Git's own
// configuration.
#pragma once

#include <optional>
#include <string>

namespace ombly::git {

enum class SubmoduleFetchMode { Inherit, No, OnDemand, Yes };

enum class TagFetchMode { Inherit, All, None, Prune };

struct GitFetchOptions {
    // Absent fetches every enabled remote.
    std::optional<std::string> remote;
    bool prune = true;
    SubmoduleFetchMode submodules = SubmoduleFetchMode::Inherit;
    TagFetchMode tags = TagFetchMode::Inherit;

    friend bool operator==(const GitFetchOptions&, const GitFetchOptions&) = default;
};

}  // namespace ombly::git

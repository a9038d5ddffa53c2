// Decoding of one line of the reference listing (`for-each-ref` with eight TAB-separated
// fields: refname, refname:short, HEAD, upstream:short, upstream, upstream:track,nobracket,
// objecttype, *objecttype) into a branch, remote-tracking branch or tag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombly::git {

struct GitReferenceEntry {
    std::string full_name;
    std::string short_name;
    std::string kind;  // "local", "remote" or "tag"
    std::optional<std::string> upstream_short_name;
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;
    bool peels_to_commit = true;
    bool is_current = false;

    friend bool operator==(const GitReferenceEntry&, const GitReferenceEntry&) = default;
};

// The entry of one output line, or nothing for a line that is short, a symbolic "/HEAD"
// reference, or outside heads, remotes and tags.
std::optional<GitReferenceEntry> decode_reference_line(std::string_view line);

}  // namespace ombly::git

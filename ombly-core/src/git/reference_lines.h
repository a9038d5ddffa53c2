// Decoding of one line of the reference listing (`for-each-ref` with eight TAB-separated
// fields: refname, refname:short, HEAD, upstream:short, upstream, upstream:track,nobracket,
// objecttype, *objecttype) into a branch, remote-tracking branch or tag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::git {

struct GitReferenceEntry {
    std::string full_name;
    std::string short_name;
    std::string kind;  // "local", "remote" or "tag"
    // Tags of trees and blobs do not; branches always do.
    bool peels_to_commit = true;
    bool is_current = false;
    std::optional<std::string> upstream_short_name;
    // Counted against the upstream for local branches only.
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;

    friend bool operator==(const GitReferenceEntry&, const GitReferenceEntry&) = default;
};

// The entry of one output line, or nothing for a line that is short, a symbolic "/HEAD"
// reference, or outside heads, remotes and tags.
std::optional<GitReferenceEntry> decode_reference_line(std::string_view line);

}  // namespace ombly::git

template <>
struct ombly::codec::Record<ombly::git::GitReferenceEntry> {
    using T = ombly::git::GitReferenceEntry;
    static constexpr std::string_view name = "GitReferenceEntry";
    static constexpr auto fields = std::tuple{
        required("fullName", &T::full_name),
        required("shortName", &T::short_name),
        required("kind", &T::kind),
        required("peelsToCommit", &T::peels_to_commit),
        required("isCurrent", &T::is_current),
        optional("upstreamShortName", &T::upstream_short_name).null_when_none(),
        required("ahead", &T::ahead),
        required("behind", &T::behind),
    };
};

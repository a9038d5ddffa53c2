// TODO: use the shared record. The reference entry is filled by the decoder of reference
// lines, which owns the record; until it lands this stand-in carries the same fields and keys.
// Swap `pending::GitReferenceEntry` for the shared one and delete this file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"

namespace ombly::pending {

struct GitReferenceEntry {
    std::string full_name;
    std::string short_name;
    // "local", "remote" or "tag".
    std::string kind;
    bool peels_to_commit = true;
    bool is_current = false;
    std::optional<std::string> upstream_short_name;
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;

    friend bool operator==(const GitReferenceEntry&, const GitReferenceEntry&) = default;
};

}  // namespace ombly::pending

template <>
struct ombly::codec::Record<ombly::pending::GitReferenceEntry> {
    using T = ombly::pending::GitReferenceEntry;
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

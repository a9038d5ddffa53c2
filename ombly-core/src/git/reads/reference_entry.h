// One reference of the repository (branch, remote branch or tag) as the reference lists show
// it, with its upstream and the counts against it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly {

enum class GitReferenceKind { Local, Remote, Tag };

struct GitReferenceEntry {
    std::string full_name;
    std::string short_name;
    GitReferenceKind kind = GitReferenceKind::Local;
    bool peels_to_commit = false;
    bool is_current = false;
    std::optional<std::string> upstream_short_name;
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;

    friend bool operator==(const GitReferenceEntry&, const GitReferenceEntry&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Enum<ombly::GitReferenceKind> {
    static constexpr std::array<std::string_view, 3> tokens = {"local", "remote", "tag"};
};

template <>
struct ombly::codec::Record<ombly::GitReferenceEntry> {
    using T = ombly::GitReferenceEntry;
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

// One commit of a history list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly {

struct GitCommitSummary {
    std::string hash;
    std::string short_hash;
    std::vector<std::string> parent_hashes;
    std::string author_name;
    std::string author_email;
    std::string date;
    std::optional<std::int32_t> date_utc_offset_minutes;
    std::optional<std::int64_t> date_unix_seconds;
    std::string subject;
    // The names that point at the commit, as one text.
    std::string decorations;

    friend bool operator==(const GitCommitSummary&, const GitCommitSummary&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::GitCommitSummary> {
    using T = ombly::GitCommitSummary;
    static constexpr std::string_view name = "GitCommitSummary";
    static constexpr auto fields = std::tuple{
        required("hash", &T::hash),
        required("shortHash", &T::short_hash),
        required("parentHashes", &T::parent_hashes),
        required("authorName", &T::author_name),
        required("authorEmail", &T::author_email),
        required("date", &T::date),
        optional("dateUtcOffsetMinutes", &T::date_utc_offset_minutes).null_when_none(),
        optional("dateUnixSeconds", &T::date_unix_seconds),
        required("subject", &T::subject),
        required("decorations", &T::decorations),
    };
};

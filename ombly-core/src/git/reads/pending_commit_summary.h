// TODO: use the shared record. One commit of a history list is a value shared by many
// answers; until it lands with the other shared values this stand-in carries the same keys.
// Swap `pending::GitCommitSummary` for the shared one and delete this file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly::pending {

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
    std::string decorations;

    friend bool operator==(const GitCommitSummary&, const GitCommitSummary&) = default;
};

}  // namespace ombly::pending

template <>
struct ombly::codec::Record<ombly::pending::GitCommitSummary> {
    using T = ombly::pending::GitCommitSummary;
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

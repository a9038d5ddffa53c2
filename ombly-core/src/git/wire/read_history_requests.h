// Payloads of the history commands: the first view, a page by cursor or offset, and the
// closing of a cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "git/wire/read_size.h"
#include "wire/git_request_enums.h"

namespace ombly::git::wire {

inline constexpr std::uint64_t kDefaultHistoryLimit = 300;

struct GitHistoryRequest {
    std::string root;
    std::optional<std::string> reference;
    ReadSize limit{kDefaultHistoryLimit};
};

struct GitHistoryPageRequest {
    std::string root;
    std::optional<std::string> reference;
    HistoryOrder order = HistoryOrder::Topo;
    std::optional<std::string> cursor;
    std::optional<ReadSize> offset;
    ReadSize limit{kDefaultHistoryLimit};
};

struct GitHistoryCursorCloseRequest {
    std::string root;
    std::string cursor;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Record<ombly::git::wire::GitHistoryRequest> {
    using T = ombly::git::wire::GitHistoryRequest;
    static constexpr std::string_view name = "GitHistoryRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("reference", &T::reference),
        defaulted("limit", &T::limit),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitHistoryPageRequest> {
    using T = ombly::git::wire::GitHistoryPageRequest;
    static constexpr std::string_view name = "GitHistoryPageRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("reference", &T::reference),
        defaulted("order", &T::order),
        defaulted("cursor", &T::cursor),
        defaulted("offset", &T::offset),
        defaulted("limit", &T::limit),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitHistoryCursorCloseRequest> {
    using T = ombly::git::wire::GitHistoryCursorCloseRequest;
    static constexpr std::string_view name = "GitHistoryCursorCloseRequest";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{required("root", &T::root), required("cursor", &T::cursor)};
};

// Wire form of the per-request Git execution options and the fetch options they carry.
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "git/execution_policy.h"
#include "git/fetch_options.h"

template <>
struct ombly::codec::Enum<ombly::git::SubmoduleFetchMode> {
    static constexpr std::array<std::string_view, 4> tokens = {"inherit", "no", "onDemand", "yes"};
};

template <>
struct ombly::codec::Enum<ombly::git::TagFetchMode> {
    static constexpr std::array<std::string_view, 4> tokens = {"inherit", "all", "none", "prune"};
};

template <>
struct ombly::codec::Enum<ombly::git::GitExecutionSource> {
    static constexpr std::array<std::string_view, 3> tokens = {"user", "background", "unknown"};
};

template <>
struct ombly::codec::Record<ombly::git::GitFetchOptions> {
    using T = ombly::git::GitFetchOptions;
    static constexpr std::string_view name = "GitFetchOptions";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        optional("remote", &T::remote).null_when_none(),
        defaulted("prune", &T::prune),
        defaulted("submodules", &T::submodules),
        defaulted("tags", &T::tags),
    };
};

template <>
struct ombly::codec::Record<ombly::git::GitExecutionOptions> {
    using T = ombly::git::GitExecutionOptions;
    static constexpr std::string_view name = "GitExecutionOptions";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        optional("executable", &T::executable),
        defaulted("interactive", &T::interactive),
        defaulted("useCredentialHelper", &T::use_credential_helper),
        defaulted("fetchDefaults", &T::fetch_defaults),
        defaulted("detailedFetch", &T::detailed_fetch),
        defaulted("source", &T::source),
    };
};

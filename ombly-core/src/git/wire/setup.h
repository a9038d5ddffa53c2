// Payloads and answer of the repository setup commands (git.repositorySetup, git.initialize,
// git.configureIdentity).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"

namespace ombly::git::wire {

enum class GitSetupScope { Local, Global };
enum class GitIdentityKey { Name, Email };

struct GitSetupRequest {
    std::string root;
    GitSetupScope scope = GitSetupScope::Local;
};

struct GitConfigureIdentityRequest {
    std::string root;
    GitSetupScope scope = GitSetupScope::Local;
    GitIdentityKey key = GitIdentityKey::Name;
    std::optional<std::string> value;
};

struct GitSetupState {
    bool is_repository = false;
    bool has_commits = false;
    std::optional<std::string> branch;
    GitSetupScope scope = GitSetupScope::Local;
    std::optional<std::string> configured_name;
    std::optional<std::string> configured_email;
    std::optional<std::string> effective_name;
    std::optional<std::string> effective_email;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Enum<ombly::git::wire::GitSetupScope> {
    static constexpr std::array<std::string_view, 2> tokens = {"local", "global"};
};

template <>
struct ombly::codec::Enum<ombly::git::wire::GitIdentityKey> {
    static constexpr std::array<std::string_view, 2> tokens = {"name", "email"};
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitSetupRequest> {
    using T = ombly::git::wire::GitSetupRequest;
    // Unknown keys are skipped: the request may come from a newer UI.
    static constexpr std::string_view name = "GitSetupRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("scope", &T::scope),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitConfigureIdentityRequest> {
    using T = ombly::git::wire::GitConfigureIdentityRequest;
    static constexpr std::string_view name = "GitConfigureIdentityRequest";
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("scope", &T::scope),
        required("key", &T::key),
        optional("value", &T::value),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitSetupState> {
    using T = ombly::git::wire::GitSetupState;
    static constexpr std::string_view name = "GitSetupState";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("isRepository", &T::is_repository),
        required("hasCommits", &T::has_commits),
        optional("branch", &T::branch).null_when_none(),
        required("scope", &T::scope),
        optional("configuredName", &T::configured_name).null_when_none(),
        optional("configuredEmail", &T::configured_email).null_when_none(),
        optional("effectiveName", &T::effective_name).null_when_none(),
        optional("effectiveEmail", &T::effective_email).null_when_none(),
    };
};

// Answers given before a Git write runs (pull, checkout and integration preflights, the fetch
// plan, the pull-request context) and the parsed progress of a running Git command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "git/execution_options_codec.h"
#include "git/fetch_options.h"

namespace ombly::git::wire {

struct GitPullPreflightResponse {
    std::optional<std::string> upstream;
    std::uint64_t ahead = 0;
    std::uint64_t behind = 0;
    bool diverged = false;
    bool has_local_changes = false;
};

struct GitCheckoutPreflightResponse {
    std::vector<std::string> blocking_paths;
};

struct GitIntegrationPreflightResponse {
    std::vector<std::string> blocking_paths;
    bool blocks_entirely = false;
};

struct GitFetchPlanResponse {
    git::GitFetchOptions options;
    std::vector<std::string> arguments;
    std::optional<std::vector<std::vector<std::string>>> commands;
};

struct GitPullRequestContextResponse {
    std::optional<std::string> current_branch;
    std::optional<std::string> suggested_base_branch;
    std::optional<std::string> suggested_publish_branch;
    bool requires_publish = false;
    bool detached = false;
    bool has_uncommitted_changes = false;
};

struct GitProgress {
    std::string stage;
    std::optional<std::uint8_t> percent;
    std::optional<std::uint64_t> completed;
    std::optional<std::uint64_t> total;
};

struct GitFetchPlanRequest {
    git::GitFetchOptions options;
    std::optional<std::string> root;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Record<ombly::git::wire::GitPullPreflightResponse> {
    using T = ombly::git::wire::GitPullPreflightResponse;
    static constexpr std::string_view name = "GitPullPreflightResponse";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        optional("upstream", &T::upstream).null_when_none(),
        required("ahead", &T::ahead),
        required("behind", &T::behind),
        required("diverged", &T::diverged),
        required("hasLocalChanges", &T::has_local_changes),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitCheckoutPreflightResponse> {
    using T = ombly::git::wire::GitCheckoutPreflightResponse;
    static constexpr std::string_view name = "GitCheckoutPreflightResponse";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("blockingPaths", &T::blocking_paths),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitIntegrationPreflightResponse> {
    using T = ombly::git::wire::GitIntegrationPreflightResponse;
    static constexpr std::string_view name = "GitIntegrationPreflightResponse";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("blockingPaths", &T::blocking_paths),
        required("blocksEntirely", &T::blocks_entirely),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitFetchPlanResponse> {
    using T = ombly::git::wire::GitFetchPlanResponse;
    static constexpr std::string_view name = "GitFetchPlanResponse";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("options", &T::options),
        required("arguments", &T::arguments),
        optional("commands", &T::commands),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitPullRequestContextResponse> {
    using T = ombly::git::wire::GitPullRequestContextResponse;
    static constexpr std::string_view name = "GitPullRequestContextResponse";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        optional("currentBranch", &T::current_branch).null_when_none(),
        optional("suggestedBaseBranch", &T::suggested_base_branch).null_when_none(),
        optional("suggestedPublishBranch", &T::suggested_publish_branch).null_when_none(),
        required("requiresPublish", &T::requires_publish),
        required("detached", &T::detached),
        required("hasUncommittedChanges", &T::has_uncommitted_changes),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitProgress> {
    using T = ombly::git::wire::GitProgress;
    static constexpr std::string_view name = "GitProgress";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("stage", &T::stage),
        optional("percent", &T::percent).null_when_none(),
        optional("completed", &T::completed).null_when_none(),
        optional("total", &T::total).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitFetchPlanRequest> {
    using T = ombly::git::wire::GitFetchPlanRequest;
    static constexpr std::string_view name = "GitFetchPlanRequest";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("options", &T::options),
        optional("root", &T::root),
    };
};

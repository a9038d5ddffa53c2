// The state of a multi-repository commit as it travels between the core and the interface:
// the plan that prepare builds, and the session that every step advances by one repository
// action and hands back. The core keeps none of it between commands. Maps keyed by repository
// id and sets of ids are written in ascending byte order; reading a set collapses repeats.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "git/reads/commit_state.h"

namespace ombly::git::reads::workspace_commit {

struct RepositoryBinding {
    // The workspace-relative path with forward slashes.
    std::string id;
    std::string root;
    friend bool operator==(const RepositoryBinding&, const RepositoryBinding&) = default;
};

// A gitlink of `parent` at `path` that points at the repository `child`.
struct Relation {
    std::string parent;
    std::string child;
    std::string path;
    friend bool operator==(const Relation&, const Relation&) = default;
};

enum class PushTargetChoice { Publish, Upstream };

struct ConfirmedPushTarget {
    PushTargetChoice choice = PushTargetChoice::Publish;
    std::string remote;
    std::string remote_branch;
    friend bool operator==(const ConfirmedPushTarget&, const ConfirmedPushTarget&) = default;
};

struct RepositoryResult {
    bool committed = false;
    bool pushed = false;
    // Any text is accepted; the step writes the tokens it knows.
    std::string status;
    std::string detail;
    friend bool operator==(const RepositoryResult&, const RepositoryResult&) = default;
};

struct MembershipScope {
    std::string active_id;
    // Repository id -> member path -> changelist id.
    std::map<std::string, std::map<std::string, std::string>> assignments;
    friend bool operator==(const MembershipScope&, const MembershipScope&) = default;
};

struct PathScope {
    bool include = true;
    // Repository id -> repository-relative paths.
    std::map<std::string, std::vector<std::string>> paths;
    std::optional<MembershipScope> membership;
    friend bool operator==(const PathScope&, const PathScope&) = default;
};

struct Plan {
    std::vector<RepositoryBinding> repositories;
    std::string message;
    bool amend = false;
    bool push = false;
    std::map<std::string, ConfirmedPushTarget> push_targets;
    bool include_parent_references = false;
    std::optional<PathScope> path_scope;
    bool is_retry = false;
    std::vector<std::string> ordered_ids;
    std::vector<Relation> propagated_relations;
    std::vector<Relation> dependency_relations;
    std::map<std::string, GitCommitState> states;
    std::set<std::string> committed_ids;
    std::set<std::string> pending_push_ids;
    friend bool operator==(const Plan&, const Plan&) = default;
};

struct Session {
    Plan plan;
    std::map<std::string, GitCommitState> states;
    std::map<std::string, RepositoryResult> results;
    std::set<std::string> blocked;
    std::uint64_t cursor = 0;
    bool command_failed = false;
    bool finished = false;
    bool succeeded = false;
    bool can_retry = false;
    friend bool operator==(const Session&, const Session&) = default;
};

struct PushTargetQuestion {
    std::string repository_id;
    std::string local_branch;
    std::string remote;
    std::string upstream;
    std::string upstream_branch;
    friend bool operator==(const PushTargetQuestion&, const PushTargetQuestion&) = default;
};

}  // namespace ombly::git::reads::workspace_commit

namespace ombly::codec {

template <>
struct Record<git::reads::workspace_commit::RepositoryBinding> {
    using T = git::reads::workspace_commit::RepositoryBinding;
    static constexpr std::string_view name = "RepositoryBinding";
    static constexpr auto fields = std::tuple{required("id", &T::id), required("root", &T::root)};
};

template <>
struct Record<git::reads::workspace_commit::Relation> {
    using T = git::reads::workspace_commit::Relation;
    static constexpr std::string_view name = "Relation";
    static constexpr auto fields = std::tuple{
        required("parent", &T::parent),
        required("child", &T::child),
        required("path", &T::path),
    };
};

template <>
struct Enum<git::reads::workspace_commit::PushTargetChoice> {
    static constexpr std::array<std::string_view, 2> tokens = {"publish", "upstream"};
};

template <>
struct Record<git::reads::workspace_commit::ConfirmedPushTarget> {
    using T = git::reads::workspace_commit::ConfirmedPushTarget;
    static constexpr std::string_view name = "ConfirmedPushTarget";
    static constexpr auto fields = std::tuple{
        required("choice", &T::choice),
        required("remote", &T::remote),
        required("remoteBranch", &T::remote_branch),
    };
};

template <>
struct Record<git::reads::workspace_commit::RepositoryResult> {
    using T = git::reads::workspace_commit::RepositoryResult;
    static constexpr std::string_view name = "RepositoryResult";
    static constexpr auto fields = std::tuple{
        required("committed", &T::committed),
        required("pushed", &T::pushed),
        required("status", &T::status),
        required("detail", &T::detail),
    };
};

template <>
struct Record<git::reads::workspace_commit::MembershipScope> {
    using T = git::reads::workspace_commit::MembershipScope;
    static constexpr std::string_view name = "MembershipScope";
    static constexpr auto fields = std::tuple{
        required("activeId", &T::active_id),
        required("assignments", &T::assignments),
    };
};

template <>
struct Record<git::reads::workspace_commit::PathScope> {
    using T = git::reads::workspace_commit::PathScope;
    static constexpr std::string_view name = "PathScope";
    static constexpr auto fields = std::tuple{
        required("include", &T::include),
        required("paths", &T::paths),
        optional("membership", &T::membership),
    };
};

template <>
struct Record<git::reads::workspace_commit::Plan> {
    using T = git::reads::workspace_commit::Plan;
    static constexpr std::string_view name = "Plan";
    static constexpr auto fields = std::tuple{
        required("repositories", &T::repositories),
        required("message", &T::message),
        required("amend", &T::amend),
        required("push", &T::push),
        defaulted("pushTargets", &T::push_targets).omit_when_empty(),
        required("includeParentReferences", &T::include_parent_references),
        optional("pathScope", &T::path_scope),
        required("isRetry", &T::is_retry),
        required("orderedIds", &T::ordered_ids),
        required("propagatedRelations", &T::propagated_relations),
        required("dependencyRelations", &T::dependency_relations),
        required("states", &T::states),
        required("committedIds", &T::committed_ids),
        required("pendingPushIds", &T::pending_push_ids),
    };
};

template <>
struct Record<git::reads::workspace_commit::Session> {
    using T = git::reads::workspace_commit::Session;
    static constexpr std::string_view name = "Session";
    static constexpr auto fields = std::tuple{
        required("plan", &T::plan),
        required("states", &T::states),
        required("results", &T::results),
        required("blocked", &T::blocked),
        required("cursor", &T::cursor),
        required("commandFailed", &T::command_failed),
        required("finished", &T::finished),
        required("succeeded", &T::succeeded),
        required("canRetry", &T::can_retry),
    };
};

template <>
struct Record<git::reads::workspace_commit::PushTargetQuestion> {
    using T = git::reads::workspace_commit::PushTargetQuestion;
    static constexpr std::string_view name = "PushTargetQuestion";
    static constexpr auto fields = std::tuple{
        required("repositoryId", &T::repository_id),
        required("localBranch", &T::local_branch),
        required("remote", &T::remote),
        required("upstream", &T::upstream),
        required("upstreamBranch", &T::upstream_branch),
    };
};

}  // namespace ombly::codec

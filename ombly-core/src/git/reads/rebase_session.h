// The interactive rebase session as the interface follows it, and the answer of the commands
// that start and steer it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "git/reads/command_result.h"
#include "json/value.h"

namespace ombly::git::reads {

struct GitRebaseStep {
    std::string hash;
    std::string action;
    // The step's new commit message, when it has one.
    std::optional<std::string> message;

    friend bool operator==(const GitRebaseStep&, const GitRebaseStep&) = default;
};

struct GitRebaseSessionState {
    std::string session_id;
    std::string status;
    std::string branch;
    std::string original_head;
    std::optional<std::string> head;
    std::string recovery_reference;
    std::vector<GitRebaseStep> steps;
    std::uint64_t completed_steps = 0;
    std::optional<std::string> current_commit;
    std::optional<std::string> current_message;
    std::vector<std::string> conflicted_paths;
    bool can_continue = false;
    bool can_skip = false;
    bool can_abort = false;

    friend bool operator==(const GitRebaseSessionState&, const GitRebaseSessionState&) = default;
};

// Serves both the start and the control command.
struct GitRebaseControlResponse {
    GitCommandResult command;
    GitRebaseSessionState session;

    friend bool operator==(const GitRebaseControlResponse&, const GitRebaseControlResponse&) = default;
};

json::Value encode_rebase_control_response(GitRebaseControlResponse response);
// The command result alone, as the Git command and write answers carry it.
json::Value encode_git_command_result(GitCommandResult result);

}  // namespace ombly::git::reads

namespace ombly::codec {

template <>
struct Record<git::reads::GitRebaseStep> {
    using T = git::reads::GitRebaseStep;
    static constexpr std::string_view name = "GitRebaseStep";
    static constexpr auto fields = std::tuple{
        required("hash", &T::hash),
        required("action", &T::action),
        optional("message", &T::message),
    };
};

}  // namespace ombly::codec

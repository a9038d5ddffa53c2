// The per-request Git execution policy: which Git to run, whether a run may prompt, whether
// Git's credential helper is used, the fetch defaults, and who asked. A request's policy
// travels in its request context; the Git functions below the handler read it there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "git/fetch_options.h"
#include "protocol/core_error.h"

namespace ombly::git {

enum class GitExecutionSource { User, Background, Unknown };

struct GitExecutionOptions {
    // When present, an absolute path of the Git program.
    std::optional<std::string> executable;
    GitFetchOptions fetch_defaults;
    // The run may prompt the user (askpass prompts answered in the IDE).
    bool interactive = false;
    // False empties Git's configured credential helper for the run.
    bool use_credential_helper = true;
    bool detailed_fetch = false;
    GitExecutionSource source = GitExecutionSource::Unknown;

    friend bool operator==(const GitExecutionOptions&, const GitExecutionOptions&) = default;
};


// The policy of a request's `gitExecution` (absent means all defaults), or the reason it is
// refused: "Git executable must be an absolute path" or the error of the fetch defaults'
// arguments.
CoreResult<GitExecutionOptions> validated_policy(std::optional<GitExecutionOptions> options);

// The configuration values given to one Git run under `policy`, in order.
std::vector<std::pair<std::string, std::string>> temporary_config(const GitExecutionOptions& policy);

// The argument list actually passed to Git: network commands get "--progress" after the
// subcommand unless the list already chooses "--progress" or "--no-progress".
std::vector<std::string> prepare_git_arguments(std::vector<std::string> arguments);

// Accepts the line Git prints for --version (without its line ending) when it names Git
// 2.31 or newer.
CoreStatus require_supported_version(std::string_view version_line);


// The position of the Git subcommand in an argument list, past the global options.
std::optional<std::size_t> find_subcommand_index(const std::vector<std::string>& arguments);

}  // namespace ombly::git

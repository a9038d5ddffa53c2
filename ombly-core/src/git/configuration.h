// The read side of Git configuration: a read-only runner for `git config`, the keys the IDE
// edits and their choices, values of one key in one scope, the effective fetch options and
// the git.remoteUrl command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/fetch_options.h"
#include "protocol/core_error.h"
#include "runtime/command_call.h"

namespace ombly::git {

struct SupportedKey {
    std::string_view key;
    std::vector<std::string_view> choices;
};

// The ten editable keys, in the order they are reported.
const std::vector<SupportedKey>& supported_keys();

struct ConfigReadResult {
    std::int32_t exit_code = 0;  // 0 or 1
    std::string stdout_bytes;
};

// Runs Git with `arguments` (subcommand first) in the repository, optional locks off. Exit
// codes other than 0 and 1: "Could not inspect Git configuration" with the redacted error.
CoreResult<ConfigReadResult> run_config_read(const RequestContext& context, const std::string& repository,
                                             std::vector<std::string> arguments);

// Values of `key` written in the scope's own file ("local", else global), in file order.
CoreResult<std::vector<std::string>> configured_values(const RequestContext& context, const std::string& repository,
                                                       std::string_view scope, const std::string& key);

// "Unsupported Git configuration value; reload or clear the override".
CoreError unsupported_value();

// `options` as given, else the policy's fetch defaults with the repository's "ombly.fetch.*"
// settings applied; validated by building the fetch arguments.
CoreResult<GitFetchOptions> read_fetch_configuration(const RequestContext& context, const std::string& repository,
                                                     const std::optional<GitFetchOptions>& options);

// Splits NUL-terminated items ("a\0b\0" gives a, b; "" gives none).
std::vector<std::string> split_null_terminated(std::string_view text);

// git.remoteUrl: {"url": text or null}.
CoreResult<json::Value> serve_remote_url(CommandCall& call);

}  // namespace ombly::git

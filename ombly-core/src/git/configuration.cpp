#include "git/configuration.h"

#include "base/text/lossy_decode.h"

#include "codec/codec.h"
#include "git/execution_events.h"
#include "git/execution_options_codec.h"
#include "git/execution_policy.h"
#include "git/fetch_arguments.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "git/registered_records.h"
#include "git/runner.h"
#include "base/text/utf8.h"

namespace ombly::git {

struct RemoteUrlRequest {
    std::string root;
    std::string remote;
};

}  // namespace ombly::git

template <>
struct ombly::codec::Record<ombly::git::RemoteUrlRequest> {
    using T = ombly::git::RemoteUrlRequest;
    static constexpr std::string_view name = "RemoteUrlRequest";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        required("remote", &T::remote),
    };
};

std::span<const ombly::codec::RegisteredRecord> ombly::git::remote_url_records() {
    static constexpr codec::RegisteredRecord records[] = {codec::registered_record<RemoteUrlRequest>()};
    return records;
}

namespace ombly::git {
namespace {

CoreError not_utf8() { return CoreError::make(CoreErrorCode::ParseFailed, "Git configuration is not UTF-8"); }

bool has_control_character(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c <= 0x1F || c == 0x7F) return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F.
        if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F) return true;
    }
    return false;
}

// The array form [root, remote] is accepted next to the object form.
CoreResult<RemoteUrlRequest> decode_remote_url_request(const CommandCall& call) {
    const auto refused = [](std::string details) {
        return fail(CoreError::with_details(CoreErrorCode::InvalidRequest, "Invalid Git remote URL request", std::move(details)));
    };
    if (const json::Array* items = call.payload.if_array()) {
        if (items->size() != 2) {
            return refused("invalid length " + std::to_string(items->size()) + ", expected struct RemoteUrlRequest with 2 elements");
        }
        json::Object object;
        object.append_new("root", (*items)[0]);
        object.append_new("remote", (*items)[1]);
        auto decoded = codec::decode<RemoteUrlRequest>(json::Value(std::move(object)));
        if (!decoded) return refused(decoded.error().description);
        return std::move(decoded).value();
    }
    auto decoded = codec::decode<RemoteUrlRequest>(call.payload);
    if (!decoded) return refused(decoded.error().description);
    return std::move(decoded).value();
}

template <typename E>
std::optional<E> enum_from_token(std::string_view token) {
    const auto& tokens = codec::Enum<E>::tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == token) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

const std::vector<SupportedKey>& supported_keys() {
    static const std::vector<SupportedKey> keys{
        {"fetch.prune", {"true", "false"}},
        {"fetch.prunetags", {"true", "false"}},
        {"fetch.recursesubmodules", {"false", "true", "on-demand"}},
        {"pull.rebase", {"false", "true", "merges"}},
        {"pull.ff", {"true", "false", "only"}},
        {"push.default", {"simple", "current", "upstream", "matching", "nothing"}},
        {"credential.usehttppath", {"true", "false"}},
        {"ombly.fetch.prune", {"true", "false"}},
        {"ombly.fetch.submodules", {"inherit", "no", "onDemand", "yes"}},
        {"ombly.fetch.tags", {"inherit", "all", "none", "prune"}},
    };
    return keys;
}

CoreResult<ConfigReadResult> run_config_read(const RequestContext& context, const std::string& repository,
                                             std::vector<std::string> arguments) {
    auto raw = git::run_git(context, git::GitRun{repository, std::move(arguments), std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (static_cast<std::uint32_t>(raw->exit_code) < 2) return ConfigReadResult{raw->exit_code, std::move(raw->stdout_bytes)};
    return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not inspect Git configuration",
                                        git::redact_command_text(text::decode_utf8_lossy(raw->stderr_bytes))));
}

std::vector<std::string> split_null_terminated(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t nul = text.find('\0');
        items.emplace_back(text.substr(0, nul));
        if (nul == std::string_view::npos) break;
        text.remove_prefix(nul + 1);
    }
    return items;
}

CoreResult<std::vector<std::string>> configured_values(const RequestContext& context, const std::string& repository,
                                                       std::string_view scope, const std::string& key) {
    auto read = run_config_read(
        context, repository,
        {"config", scope == "local" ? "--local" : "--global", "--no-includes", "--null", "--get-all", key});
    if (!read) return fail(std::move(read).error());
    if (!text::is_valid_utf8(read->stdout_bytes)) return fail(not_utf8());
    return split_null_terminated(read->stdout_bytes);
}

CoreError unsupported_value() {
    return core_error_from_message("Unsupported Git configuration value; reload or clear the override");
}

CoreResult<GitFetchOptions> read_fetch_configuration(const RequestContext& context, const std::string& repository,
                                                     const std::optional<GitFetchOptions>& options) {
    GitFetchOptions effective = options ? *options : context.git_policy.fetch_defaults;
    if (!options) {
        for (const SupportedKey& row : supported_keys()) {
            if (!row.key.starts_with("ombly.fetch.")) continue;
            auto read = run_config_read(
                context, repository, {"config", "--local", "--includes", "--null", "--get-all", std::string(row.key)});
            if (!read) return fail(std::move(read).error());
            if (!text::is_valid_utf8(read->stdout_bytes)) return fail(not_utf8());
            const auto values = split_null_terminated(read->stdout_bytes);
            if (values.empty()) continue;
            const std::string& value = values.back();
            if (row.key == "ombly.fetch.prune") {
                if (value != "true" && value != "false") return fail(unsupported_value());
                effective.prune = value == "true";
            } else if (row.key == "ombly.fetch.submodules") {
                const auto mode = enum_from_token<SubmoduleFetchMode>(value);
                if (!mode) return fail(unsupported_value());
                effective.submodules = *mode;
            } else {
                const auto mode = enum_from_token<TagFetchMode>(value);
                if (!mode) return fail(unsupported_value());
                effective.tags = *mode;
            }
        }
    }
    if (auto valid = git::fetch_arguments(effective); !valid) return fail(std::move(valid).error());
    return effective;
}

CoreResult<json::Value> serve_remote_url(CommandCall& call) {
    auto request = decode_remote_url_request(call);
    if (!request) return fail(std::move(request).error());
    if (request->remote.empty() || has_control_character(request->remote)) {
        return fail(core_error_from_message("Invalid Git remote name"));
    }
    auto repository = git::repository::validate_workspace(call.context, request->root);
    if (!repository) return fail(std::move(repository).error());
    auto url = git::repository::read_config_value(call.context, *repository, "remote." + request->remote + ".url");
    if (!url) return fail(std::move(url).error());
    json::Object reply;
    reply.append_new("url", *url ? json::Value(**url) : json::Value());
    return json::Value(std::move(reply));
}

}  // namespace ombly::git

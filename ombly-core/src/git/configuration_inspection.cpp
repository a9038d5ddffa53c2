#include "git/configuration_inspection.h"

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "base/text/white_space.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "git/authentication_retry.h"
#include "git/configuration.h"
#include "git/execution_events.h"
#include "git/execution_options_codec.h"
#include "git/execution_policy.h"
#include "git/git_handlers.h"
#include "git/repository/workspace_paths.h"
#include "git/registered_records.h"
#include "git/repository_write_lock.h"
#include "git/runner.h"
#include "base/text/utf8.h"

namespace ombly::git {

struct GitConfigurationRequest {
    std::string root;
    std::string scope = "local";
    std::optional<std::string> key;
    std::optional<std::string> value;
    std::optional<std::vector<std::string>> expected_values;
};

}  // namespace ombly::git

template <>
struct ombly::codec::Record<ombly::git::GitConfigurationRequest> {
    using T = ombly::git::GitConfigurationRequest;
    static constexpr std::string_view name = "Request";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("root", &T::root),
        defaulted("scope", &T::scope),
        optional("key", &T::key),
        optional("value", &T::value),
        optional("expectedValues", &T::expected_values),
    };
};

std::span<const ombly::codec::RegisteredRecord> ombly::git::configuration_request_records() {
    static constexpr codec::RegisteredRecord records[] = {codec::registered_record<GitConfigurationRequest>()};
    return records;
}

namespace ombly::git {
namespace {

struct Entry {
    std::string key;
    std::string value;
    std::string scope;
    std::string origin;
    bool effective = true;
};

CoreError invalid_request() { return CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git configuration request"); }
CoreError parse_failed(std::string message) { return CoreError::make(CoreErrorCode::ParseFailed, std::move(message)); }

bool is_known_key(std::string_view key) {
    constexpr std::array<std::string_view, 13> exact{
        "pull.ff", "fetch.prune", "pull.rebase", "push.default", "core.askpass", "fetch.prunetags", "core.sshcommand",
        "ombly.fetch.tags", "ombly.fetch.prune", "credential.helper", "credential.usehttppath", "ombly.fetch.submodules",
        "fetch.recursesubmodules"};
    for (const std::string_view candidate : exact) {
        if (key == candidate) return true;
    }
    if (!key.starts_with("remote.")) return false;
    for (const std::string_view suffix : {".url", ".prune", ".prunetags", ".tagopt", ".skipfetchall"}) {
        if (key.ends_with(suffix)) return true;
    }
    return false;
}

bool needs_boolean_normalisation(std::string_view key) {
    return key == "fetch.prunetags" ||
           (key.starts_with("remote.") && (key.ends_with(".prunetags") || key.ends_with(".skipfetchall")));
}

std::string display_value(const std::string& key, const std::string& value) {
    if (key == "core.sshcommand") return "<custom SSH command>";
    if (key == "credential.helper" && !value.empty() && (value.starts_with('!') || text::contains_white_space(value))) {
        return "<custom credential helper>";
    }
    return git::redact_command_text(value);
}

CoreResult<std::vector<Entry>> list_entries(const RequestContext& context, const std::string& repository) {
    auto listed = run_config_read(context, repository, {"config", "--null", "--show-origin", "--show-scope", "--list"});
    if (!listed) return fail(std::move(listed).error());
    if (!text::is_valid_utf8(listed->stdout_bytes)) return fail(parse_failed("Git configuration is not UTF-8"));
    const std::vector<std::string> items = split_null_terminated(listed->stdout_bytes);
    if (items.size() % 3 != 0) return fail(parse_failed("Git configuration provenance is malformed"));
    std::vector<Entry> entries;
    for (std::size_t at = 0; at < items.size(); at += 3) {
        const std::string& pair = items[at + 2];
        const std::size_t newline = pair.find('\n');
        std::string key = pair.substr(0, newline);
        std::string value = newline == std::string::npos ? "true" : pair.substr(newline + 1);
        if (!is_known_key(key)) continue;
        const bool accumulates = key == "credential.helper" && !value.empty();
        if (!accumulates) {
            for (Entry& earlier : entries) {
                if (earlier.key == key) earlier.effective = false;
            }
        }
        std::string shown = display_value(key, value);
        entries.push_back(Entry{std::move(key), std::move(shown), items[at], git::redact_command_text(items[at + 1]), true});
    }
    return entries;
}

CoreStatus normalise_booleans(const RequestContext& context, const std::string& repository,
                              std::vector<Entry>& entries) {
    for (Entry& entry : entries) {
        if (!entry.effective || !needs_boolean_normalisation(entry.key)) continue;
        auto raw = git::run_git(
            context,
            git::GitRun{repository, {"config", "--type=bool", "--get", entry.key}, std::nullopt, true, {}, false});
        if (!raw) return fail(std::move(raw).error());
        if (raw->exit_code != 0) continue;
        const std::string& out = raw->stdout_bytes;
        if (out == "true\n" || out == "true\r\n") {
            entry.value = "true";
        } else if (out == "false\n" || out == "false\r\n") {
            entry.value = "false";
        } else {
            return fail(parse_failed("Git returned an invalid remote boolean"));
        }
    }
    return Ok{};
}

json::Value strings(const std::vector<std::string>& items) {
    json::Array out;
    for (const std::string& item : items) out.emplace_back(item);
    return json::Value(std::move(out));
}

// The error as the response envelope writes it: code, message, and details when present.
json::Value error_value(const CoreError& error) {
    json::Object object;
    object.append_new("code", json::Value(token_of(error.code)));
    object.append_new("message", json::Value(error.message));
    if (error.details) object.append_new("details", json::Value(*error.details));
    return json::Value(std::move(object));
}

CoreResult<GitConfigurationRequest> decode_request(const CommandCall& call) {
    json::Value payload = call.payload;
    if (const json::Array* items = payload.if_array()) {
        if (items->size() != 5) return fail(invalid_request());
        json::Object object;
        const std::array<std::string_view, 5> keys{"root", "scope", "key", "value", "expectedValues"};
        for (std::size_t i = 0; i < keys.size(); ++i) object.append_new(std::string(keys[i]), (*items)[i]);
        payload = json::Value(std::move(object));
    }
    // A null scope is no default: it is refused like any other non-string.
    if (const json::Value* scope = payload.find("scope"); scope && scope->is_null()) return fail(invalid_request());
    auto decoded = codec::decode<GitConfigurationRequest>(payload);
    if (!decoded) return fail(invalid_request());
    return std::move(decoded).value();
}

CoreStatus save(const RequestContext& context, const std::string& repository, const GitConfigurationRequest& request) {
    if (!request.key) return fail(unsupported_value());
    const std::string key = text::to_ascii_lower(*request.key);
    const SupportedKey* row = nullptr;
    for (const SupportedKey& candidate : supported_keys()) {
        if (candidate.key == key) row = &candidate;
    }
    if (!row) return fail(unsupported_value());
    if (key.starts_with("ombly.") && request.scope != "local") return fail(unsupported_value());
    if (request.value && std::find(row->choices.begin(), row->choices.end(), *request.value) == row->choices.end()) {
        return fail(unsupported_value());
    }
    auto guard = git::lock_repository_for_write(context, repository);
    if (!guard) return fail(std::move(guard).error());
    auto current = configured_values(context, repository, request.scope, key);
    if (!current) return fail(std::move(current).error());
    if (!request.expected_values || *request.expected_values != *current) {
        return fail(core_error_from_message("Git configuration changed; reload before saving"));
    }
    std::vector<std::string> arguments{"config", request.scope == "local" ? "--local" : "--global",
                                       request.value ? "--replace-all" : "--unset-all", "--", key};
    if (request.value) arguments.push_back(*request.value);
    auto written = git::run_git_with_authentication_retry(context, repository, std::move(arguments));
    if (!written) return fail(std::move(written).error());
    if (written->exit_code != 0 && !(written->exit_code == 5 && !request.value)) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not save Git configuration",
                                            git::redact_command_text(written->stderr_text)));
    }
    return Ok{};
}

CoreResult<json::Value> serve_configuration(CommandCall& call, bool configure) {
    auto request = decode_request(call);
    if (!request) return fail(std::move(request).error());
    auto repository = git::repository::validate_workspace(call.context, request->root);
    if (!repository) return fail(std::move(repository).error());
    if (request->scope != "local" && request->scope != "global") return fail(unsupported_value());
    if (configure) {
        if (auto saved = save(call.context, *repository, *request); !saved) return fail(saved.error());
    }
    return inspect(call.context, *repository, request->scope);
}

}  // namespace

CoreResult<json::Value> inspect(const RequestContext& context, const std::string& repository,
                                const std::string& scope) {
    auto version = run_config_read(context, repository, {"--version"});
    if (!version) return fail(std::move(version).error());
    auto entries = list_entries(context, repository);
    if (!entries) return fail(std::move(entries).error());
    if (auto normalised = normalise_booleans(context, repository, *entries); !normalised)
        return fail(normalised.error());

    json::Array fields;
    for (const SupportedKey& row : supported_keys()) {
        if (scope == "global" && row.key.starts_with("ombly.")) continue;
        auto values = configured_values(context, repository, scope, std::string(row.key));
        if (!values) return fail(std::move(values).error());
        json::Array choices;
        for (const std::string_view choice : row.choices) choices.emplace_back(choice);
        json::Object field;
        field.append_new("key", json::Value(row.key));
        field.append_new("choices", json::Value(std::move(choices)));
        field.append_new("configuredValues", strings(*values));
        fields.emplace_back(std::move(field));
    }

    const GitExecutionOptions policy = context.git_policy;
    auto fetch = read_fetch_configuration(context, repository, std::nullopt);

    json::Object sources;
    for (const std::string_view name : {"prune", "submodules", "tags"}) {
        const std::string key = "ombly.fetch." + std::string(name);
        json::Object source;
        const Entry* found = nullptr;
        for (auto it = entries->rbegin(); it != entries->rend() && !found; ++it) {
            if (it->key == key && it->scope == "local") found = &*it;
        }
        source.append_new("scope", json::Value(found ? found->scope : std::string("application")));
        source.append_new("origin", found ? json::Value(found->origin) : json::Value());
        sources.append_new(std::string(name), json::Value(std::move(source)));
    }

    auto detected = git::git_version(context);
    if (!detected) return fail(std::move(detected).error());
    const json::Value* executable = detected->find("executable");

    json::Array listed;
    for (const Entry& entry : *entries) {
        json::Object object;
        object.append_new("key", json::Value(entry.key));
        object.append_new("value", json::Value(entry.value));
        object.append_new("scope", json::Value(entry.scope));
        object.append_new("origin", json::Value(entry.origin));
        object.append_new("effective", json::Value(entry.effective));
        listed.emplace_back(std::move(object));
    }
    json::Array temporary;
    for (const auto& [key, value] : git::temporary_config(context.git_policy)) {
        temporary.emplace_back(json::Array{json::Value(key), json::Value(value)});
    }
    json::Object document;
    document.append_new("executable", executable ? *executable : json::Value());
    document.append_new("version", json::Value(text::trim_ascii_white_space(version->stdout_bytes)));
    document.append_new("scope", json::Value(scope));
    document.append_new("entries", json::Value(std::move(listed)));
    document.append_new("fields", json::Value(std::move(fields)));
    document.append_new("temporaryConfig", json::Value(std::move(temporary)));
    document.append_new("fetchSources", json::Value(std::move(sources)));
    document.append_new("fetchOptions", fetch ? codec::encode(*fetch) : json::Value());
    document.append_new("fetchError", fetch ? json::Value() : error_value(fetch.error()));
    document.append_new("credentialHelperEnabled", json::Value(policy.use_credential_helper));
    document.append_new("interactiveAuthentication", json::Value(policy.interactive));
    return json::Value(std::move(document));
}

CoreResult<json::Value> serve_execution_inspect(CommandCall& call) { return serve_configuration(call, false); }
CoreResult<json::Value> serve_execution_configure(CommandCall& call) { return serve_configuration(call, true); }

}  // namespace ombly::git

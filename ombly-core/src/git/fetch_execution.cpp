#include "git/fetch_execution.h"

#include "base/text/lossy_decode.h"

#include <algorithm>

#include "git/authentication_retry.h"
#include "git/configuration.h"
#include "git/execution_events.h"
#include "git/fetch_arguments.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "base/text/utf8.h"
#include "protocol/cancellation.h"
#include "runtime/serve_request.h"

namespace ombly::git {
namespace {

constexpr std::size_t kListedReferences = 50;
constexpr std::size_t kLongestFailureText = 8192;

std::string redacted_stderr(std::string_view bytes) { return git::redact_command_text(text::decode_utf8_lossy(bytes)); }

CoreResult<git::RawGitOutput> inspect(const RequestContext& context, const std::string& repository,
                                      std::vector<std::string> arguments) {
    return git::run_git(context, git::GitRun{repository, std::move(arguments), std::nullopt, true, {}, false});
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The first `count` characters (not bytes) of UTF-8 text.
std::string first_characters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        const std::size_t length = text::utf8_sequence_length(text.data() + at, text.data() + text.size());
        at += length == 0 ? 1 : length;
    }
    return text.substr(0, at);
}

json::Array names(const std::vector<std::string>& list) {
    json::Array out;
    for (std::size_t i = 0; i < list.size() && i < kListedReferences; ++i) out.emplace_back(list[i]);
    return out;
}

void publish_remote_result(const RequestContext& context, const std::string& remote,
                           const std::optional<std::vector<std::string>>& updated,
                           const std::optional<std::vector<std::string>>& deleted,
                           const std::optional<std::string>& failure) {
    const std::vector<std::string> none;
    const auto& up = updated ? *updated : none;
    const auto& down = deleted ? *deleted : none;
    json::Object event;
    event.append_new("type", json::Value("remoteResult"));
    event.append_new("remote", json::Value(remote));
    event.append_new("updatedReferenceCount", json::Value(static_cast<std::uint64_t>(up.size())));
    event.append_new("deletedReferenceCount", json::Value(static_cast<std::uint64_t>(down.size())));
    event.append_new("referencesAvailable", json::Value(updated.has_value()));
    event.append_new("referencesTruncated", json::Value(up.size() > kListedReferences || down.size() > kListedReferences));
    event.append_new("updatedReferences", json::Value(names(up)));
    event.append_new("deletedReferences", json::Value(names(down)));
    if (failure) {
        json::Object error;
        error.append_new("code", json::Value("process_failed"));
        error.append_new("message", json::Value(*failure));
        event.append_new("error", json::Value(std::move(error)));
    } else {
        event.append_new("error", json::Value());
    }
    event.append_new("succeeded", json::Value(!failure));
    git::emit_event(context.events, std::move(event));
}

}  // namespace

CoreResult<std::string> run_scope_command(const RequestContext& context, const std::string& repository,
                                          std::vector<std::string> arguments) {
    auto raw = inspect(context, repository, std::move(arguments));
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not inspect Fetch scope",
                                            redacted_stderr(raw->stderr_bytes)));
    }
    if (!text::is_valid_utf8(raw->stdout_bytes)) {
        return fail(CoreError::make(CoreErrorCode::ParseFailed, "Fetch scope is not UTF-8"));
    }
    return std::move(raw->stdout_bytes);
}

CoreResult<std::vector<std::string>> enabled_fetch_remotes(const RequestContext& context, const std::string& repository,
                                                           const GitFetchOptions& options) {
    if (options.remote) {
        auto url = git::repository::read_config_value(context, repository, "remote." + *options.remote + ".url");
        if (!url) return fail(std::move(url).error());
        if (!*url) return fail(core_error_from_message("Fetch remote is not configured"));
        return std::vector<std::string>{*options.remote};
    }
    auto listed = run_scope_command(context, repository, {"remote"});
    if (!listed) return fail(std::move(listed).error());
    std::vector<std::string> remotes = split_lines(*listed);
    std::sort(remotes.begin(), remotes.end());
    std::vector<std::string> kept;
    for (const std::string& remote : remotes) {
        auto raw =
            inspect(context, repository, {"config", "--type=bool", "--get", "remote." + remote + ".skipFetchAll"});
        if (!raw) return fail(std::move(raw).error());
        if (raw->exit_code == 1) {
            kept.push_back(remote);
        } else if (raw->exit_code == 0) {
            const std::string& out = raw->stdout_bytes;
            if (out == "true\n" || out == "true\r\n") continue;
            if (out != "false\n" && out != "false\r\n") {
                return fail(CoreError::make(CoreErrorCode::ParseFailed, "Git returned an invalid Fetch boolean"));
            }
            kept.push_back(remote);
        } else {
            return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not inspect Fetch configuration",
                                                redacted_stderr(raw->stderr_bytes)));
        }
    }
    if (kept.empty()) return fail(core_error_from_message("No configured remote is enabled for Fetch"));
    return kept;
}

CoreResult<ReferenceSnapshot> reference_snapshot(const RequestContext& context, const std::string& repository) {
    auto listed = run_scope_command(
        context, repository, {"for-each-ref", "--format=%(refname)%00%(objectname)", "refs/remotes", "refs/tags"});
    if (!listed) return fail(std::move(listed).error());
    ReferenceSnapshot snapshot;
    for (const std::string& line : split_lines(*listed)) {
        const std::size_t nul = line.find('\0');
        if (nul == std::string::npos) continue;
        snapshot.emplace(line.substr(0, nul), line.substr(nul + 1));
    }
    return snapshot;
}

CoreResult<git::GitOutput> run_fetch(const RequestContext& context, const std::string& repository,
                                     const std::optional<GitFetchOptions>& options) {
    auto effective = git::read_fetch_configuration(context, repository, options);
    if (!effective) return fail(std::move(effective).error());
    auto remotes = enabled_fetch_remotes(context, repository, *effective);
    if (!remotes) return fail(std::move(remotes).error());

    std::optional<git::GitOutput> kept;
    std::vector<std::string> failures;
    for (const std::string& remote : *remotes) {
        if (const CoreStatus checked = context.check_operation(); !checked) return fail(checked.error());
        GitFetchOptions one = *effective;
        one.remote = remote;
        auto before = reference_snapshot(context, repository);
        if (!before) return fail(std::move(before).error());
        auto arguments = fetch_arguments(one);
        if (!arguments) return fail(std::move(arguments).error());
        auto fetched = git::run_git_with_authentication_retry(context, repository, std::move(*arguments));
        auto after = reference_snapshot(context, repository);

        std::optional<std::vector<std::string>> updated;
        std::optional<std::vector<std::string>> deleted;
        if (after) {
            updated.emplace();
            deleted.emplace();
            for (const auto& [name, id] : *after) {
                const auto found = before->find(name);
                if (found == before->end() || found->second != id) updated->push_back(name);
            }
            for (const auto& [name, id] : *before) {
                if (!after->contains(name)) deleted->push_back(name);
            }
        }
        std::optional<std::string> failure;
        if (!fetched) {
            failure = fetched.error().message;
        } else if (fetched->exit_code != 0) {
            failure = first_characters(git::redact_command_text(fetched->stderr_text), kLongestFailureText);
        } else if (!after) {
            failure = after.error().message;
        }
        publish_remote_result(context, remote, updated, deleted, failure);
        if (failure) failures.push_back(remote + ": " + *failure);
        if (fetched) {
            kept = std::move(*fetched);
        } else if (fetched.error().code == CoreErrorCode::Cancelled || fetched.error().code == CoreErrorCode::TimedOut) {
            return fail(std::move(fetched).error());
        }
    }
    std::string report;
    for (const std::string& line : failures) report += (report.empty() ? "" : "\n") + line;
    if (!kept) return fail(CoreError::make(CoreErrorCode::ProcessFailed, report));
    if (!failures.empty()) kept->error = CoreError::with_details(CoreErrorCode::ProcessFailed, "Some Fetch operations failed", report);
    return std::move(*kept);
}

CoreResult<git::wire::GitFetchPlanResponse> fetch_plan(const RequestContext& context, const git::wire::GitFetchPlanRequest& request) {
    auto arguments = fetch_arguments(request.options);
    if (!arguments) return fail(std::move(arguments).error());
    git::wire::GitFetchPlanResponse plan{request.options, std::move(*arguments), std::nullopt};
    if (!request.root) return plan;
    auto repository = git::repository::validate_workspace(context, *request.root);
    if (!repository) return fail(std::move(repository).error());
    auto remotes = enabled_fetch_remotes(context, *repository, request.options);
    if (!remotes) return fail(std::move(remotes).error());
    plan.commands.emplace();
    for (const std::string& remote : *remotes) {
        GitFetchOptions one = request.options;
        one.remote = remote;
        auto command = fetch_arguments(one);
        if (!command) return fail(std::move(command).error());
        plan.commands->push_back(std::move(*command));
    }
    return plan;
}

CoreResult<json::Value> serve_fetch_plan(CommandCall& call) {
    return serve_request<git::wire::GitFetchPlanRequest>(call, fetch_plan,
                                              [](const git::wire::GitFetchPlanResponse& plan) { return codec::encode(plan); });
}

}  // namespace ombly::git

#include "git/history/references.h"

#include <map>

#include "base/text/trim.h"
#include "git/reference_lines.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::history {
namespace {

using Reference = GitReferenceEntry;

constexpr std::string_view kReferenceFormat =
    "--format=%(refname)\t%(refname:short)\t%(HEAD)\t%(upstream:short)\t%(upstream)\t%(upstream:track,nobracket)\t"
    "%(objecttype)\t%(*objecttype)";
constexpr std::size_t kRecentLimit = 5;

std::optional<Reference> parse_reference_line(std::string_view line) { return decode_reference_line(line); }

std::vector<Reference> parse_lines(std::string_view output) {
    std::vector<Reference> parsed;
    for (const std::string_view line : split_lines(output)) {
        if (auto entry = parse_reference_line(line)) parsed.push_back(std::move(*entry));
    }
    return parsed;
}

std::optional<std::string> config_value(const RequestContext& context, const std::string& workspace,
                                        const std::string& key) {
    auto result = repository::run_recorded(context, workspace, {"config", "--get", key});
    if (!result || result->exit_code != 0) return std::nullopt;
    const std::string_view value = text::trim_unicode_white_space(result->output);
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

CoreResult<std::string> listing(const RequestContext& context, const std::string& workspace,
                                std::vector<std::string> arguments, EnvironmentPairs environment, const char* failure) {
    auto result = repository::run_recorded(context, workspace, std::move(arguments), std::nullopt, std::move(environment));
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, failure, result->output));
    return std::move(result->output);
}

std::vector<std::string> local_listing_arguments() {
    return {"for-each-ref", "--sort=refname", std::string(kReferenceFormat), "refs/heads"};
}

bool lacks_upstream(const Reference& entry) {
    return entry.kind == "local" && !entry.upstream_short_name;
}

CoreStatus repair_tracking(const RequestContext& context, const std::string& workspace, std::vector<Reference>& list) {
    auto remotes = listing(context, workspace, {"remote"}, {}, "Git remotes failed");
    if (!remotes) return fail(std::move(remotes).error());
    std::vector<std::string> arguments;
    for (const std::string_view name : split_lines(*remotes)) {
        if (name.empty()) continue;
        arguments.emplace_back("-c");
        arguments.push_back("remote." + std::string(name) + ".fetch=+refs/heads/*:refs/remotes/" + std::string(name) + "/*");
    }
    if (arguments.empty()) return Ok{};
    for (std::string& argument : local_listing_arguments()) arguments.push_back(std::move(argument));
    auto repeated =
        listing(context, workspace, std::move(arguments), {{"LC_ALL", "C"}}, "Git tracking references failed");
    if (!repeated) return fail(std::move(repeated).error());
    std::map<std::string, Reference> by_name;
    for (Reference& entry : parse_lines(*repeated)) {
        std::string name = entry.full_name;
        by_name.emplace(std::move(name), std::move(entry));
    }
    for (Reference& entry : list) {
        if (!lacks_upstream(entry)) continue;
        auto found = by_name.find(entry.full_name);
        if (found == by_name.end()) continue;
        entry = std::move(found->second);
        by_name.erase(found);
    }
    return Ok{};
}

void add_recent_reference(std::vector<Reference>& recent, const std::vector<const Reference*>& locals,
                          std::string_view name) {
    if (recent.size() >= kRecentLimit) return;
    name = text::trim_unicode_white_space(name);
    while (starts_with(name, "refs/heads/")) name.remove_prefix(11);
    for (const Reference* local : locals) {
        if (local->short_name != name) continue;
        for (const Reference& listed : recent) {
            if (listed.full_name == local->full_name) return;
        }
        recent.push_back(*local);
        return;
    }
}

}  // namespace

std::vector<Reference> recent_references(const RequestContext& context, const std::string& workspace,
                                         const std::vector<Reference>& list) {
    std::vector<const Reference*> locals;
    for (const Reference& entry : list) {
        if (entry.kind == "local") locals.push_back(&entry);
    }
    std::vector<Reference> recent;
    for (const Reference* local : locals) {
        if (local->is_current) {
            add_recent_reference(recent, locals, local->short_name);
            break;
        }
    }
    if (auto reflog =
            repository::optional_trimmed_output(context, workspace, {"reflog", "show", "-n", "100", "--format=%gs", "HEAD"})) {
        constexpr std::string_view kMoving = "checkout: moving from ";
        for (const std::string_view line : split_lines(*reflog)) {
            if (line.size() < 22 || !starts_with(line, kMoving)) continue;
            const std::string_view rest = line.substr(kMoving.size());
            const std::size_t to = rest.find(" to ");
            if (to != std::string_view::npos) {
                add_recent_reference(recent, locals, rest.substr(to + 4));
                add_recent_reference(recent, locals, rest.substr(0, to));
            }
            if (recent.size() >= kRecentLimit) break;
        }
    }
    if (recent.size() < kRecentLimit) {
        if (auto head = repository::optional_trimmed_output(context, workspace,
                                                {"symbolic-ref", "--quiet", "--short", "refs/remotes/origin/HEAD"})) {
            const std::size_t slash = head->find('/');
            add_recent_reference(recent, locals, slash == std::string::npos ? *head : head->substr(slash + 1));
        }
    }
    add_recent_reference(recent, locals, "main");
    add_recent_reference(recent, locals, "master");
    for (const Reference* local : locals) add_recent_reference(recent, locals, local->short_name);
    return recent;
}

CoreResult<git::reads::GitReferencesResponse> references(const RequestContext& context, const std::string& root) {
    auto workspace = repository::validate_workspace(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    git::reads::GitReferencesResponse response;
    response.user_name = config_value(context, *workspace, "user.name");
    response.user_email = config_value(context, *workspace, "user.email");
    auto locals = listing(context, *workspace, local_listing_arguments(), {{"LC_ALL", "C"}}, "Git references failed");
    if (!locals) return fail(std::move(locals).error());
    response.references = parse_lines(*locals);
    auto others =
        listing(context, *workspace,
                {"for-each-ref", "--sort=refname", std::string(kReferenceFormat), "refs/remotes", "refs/tags"}, {},
                "Git references failed");
    if (!others) return fail(std::move(others).error());
    for (Reference& entry : parse_lines(*others)) response.references.push_back(std::move(entry));
    bool needs_repair = false;
    for (const Reference& entry : response.references) needs_repair = needs_repair || lacks_upstream(entry);
    if (needs_repair) {
        if (CoreStatus repaired = repair_tracking(context, *workspace, response.references); !repaired)
            return fail(repaired.error());
    }
    response.recent_references = recent_references(context, *workspace, response.references);
    return response;
}

CoreResult<json::Value> serve_references(CommandCall& call) {
    return serve_request<git::wire::GitReferencesRequest>(
        call, [](RequestContext& context, const git::wire::GitReferencesRequest& request) { return references(context, request.root); },
        git::reads::encode_git_references_response);
}

}  // namespace ombly::git::history

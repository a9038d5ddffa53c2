#include "git/setup.h"

#include "base/text/lossy_decode.h"

#include <algorithm>
#include <mutex>

#include "base/text/trim.h"
#include "git/repository/repository_facts.h"
#include "git/repository/workspace_paths.h"
#include "git/repository_write_lock.h"
#include "runtime/serve_request.h"
#include "git/runner.h"
#include "base/text/utf8.h"

namespace ombly::git {
namespace {

using git::RawGitOutput;

// Serialises the changing commands; reads take no lock.
std::mutex setup_lock;

enum class ConfigScope { Local, Global, Effective };

CoreError setup_failure(const RawGitOutput& output) {
    return CoreError::with_details(CoreErrorCode::ProcessFailed, "Git setup operation failed", text::decode_utf8_lossy(output.stderr_bytes));
}

CoreError not_utf8() { return CoreError::make(CoreErrorCode::ProcessFailed, "Git identity is not valid UTF-8"); }

CoreResult<RawGitOutput> run_setup_git(const RequestContext& context, const std::string& folder,
                                       std::vector<std::string> arguments) {
    const bool changes = (!arguments.empty() && arguments[0] == "init") ||
                         std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
                             return argument == "--replace-all" || argument == "--unset-all";
                         });
    return git::run_git(context,
                        git::GitRun{folder, std::move(arguments), std::nullopt, false, {{"LC_ALL", "C"}}, changes});
}

CoreResult<bool> inside_work_tree(const RequestContext& context, const std::string& folder) {
    auto raw = run_setup_git(context, folder, {"rev-parse", "--is-inside-work-tree"});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code == 0) {
        if (raw->stdout_bytes == "true\n") return true;
        return fail(core_error_from_message("Git setup requires a working directory, not a bare repository"));
    }
    if (text::decode_utf8_lossy(raw->stderr_bytes).find("not a git repository") != std::string::npos) return false;
    return fail(setup_failure(*raw));
}

CoreResult<std::optional<std::string>> read_config_value(const RequestContext& context, const std::string& folder,
                                                         ConfigScope scope, std::string key) {
    std::vector<std::string> arguments{"config"};
    if (scope != ConfigScope::Effective) {
        arguments.emplace_back(scope == ConfigScope::Local ? "--local" : "--global");
        arguments.emplace_back("--no-includes");
    }
    arguments.insert(arguments.end(), {"--null", "--get", "--", std::move(key)});
    auto raw = run_setup_git(context, folder, std::move(arguments));
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code == 1) return std::optional<std::string>();
    if (raw->exit_code != 0) return fail(setup_failure(*raw));
    if (!text::is_valid_utf8(raw->stdout_bytes)) return fail(not_utf8());
    std::string value = std::move(raw->stdout_bytes);
    while (!value.empty() && value.back() == '\0') value.pop_back();
    return std::optional<std::string>(std::move(value));
}

ConfigScope config_scope(git::wire::GitSetupScope scope) { return scope == git::wire::GitSetupScope::Local ? ConfigScope::Local : ConfigScope::Global; }

CoreStatus read_identity(const RequestContext& context, const std::string& folder, ConfigScope scope,
                         std::optional<std::string>& name, std::optional<std::string>& email) {
    auto read_name = read_config_value(context, folder, scope, "user.name");
    if (!read_name) return fail(std::move(read_name).error());
    auto read_email = read_config_value(context, folder, scope, "user.email");
    if (!read_email) return fail(std::move(read_email).error());
    name = std::move(*read_name);
    email = std::move(*read_email);
    return Ok{};
}

CoreResult<git::wire::GitSetupState> state_of(const RequestContext& context, const std::string& folder, git::wire::GitSetupScope scope) {
    auto inside = inside_work_tree(context, folder);
    if (!inside) return fail(std::move(inside).error());
    git::wire::GitSetupState state;
    state.scope = scope;
    state.is_repository = *inside;
    if (*inside) {
        auto head = run_setup_git(context, folder, {"rev-parse", "--verify", "--quiet", "HEAD"});
        if (!head) return fail(std::move(head).error());
        if (head->exit_code > 1) return fail(setup_failure(*head));
        state.has_commits = head->exit_code == 0;
        auto branch = run_setup_git(context, folder, {"symbolic-ref", "--quiet", "--short", "HEAD"});
        if (!branch) return fail(std::move(branch).error());
        if (branch->exit_code > 1) return fail(setup_failure(*branch));
        if (branch->exit_code == 0) {
            if (!text::is_valid_utf8(branch->stdout_bytes)) return fail(not_utf8());
            std::string name = std::move(branch->stdout_bytes);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' ' || name.back() == '\t')) {
                name.pop_back();
            }
            state.branch = std::move(name);
        }
    }
    if (*inside || scope == git::wire::GitSetupScope::Global) {
        if (auto read =
                read_identity(context, folder, config_scope(scope), state.configured_name, state.configured_email);
            !read) {
            return fail(read.error());
        }
    }
    if (auto read = read_identity(context, folder, ConfigScope::Effective, state.effective_name, state.effective_email);
        !read) {
        return fail(read.error());
    }
    return state;
}

json::Value encode_setup_state(const git::wire::GitSetupState& state) { return codec::encode(state); }

}  // namespace

bool is_valid_identity(std::string_view value) {
    if (value.size() > 1024) return false;
    if (text::trim_ascii_white_space(value).empty()) return false;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto c = static_cast<unsigned char>(value[at]);
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>') return false;
        if (c == 0xC2 && at + 1 < value.size() && static_cast<unsigned char>(value[at + 1]) <= 0x9F) return false;
    }
    return text::is_valid_utf8(value);
}

CoreResult<git::wire::GitSetupState> repository_setup(const RequestContext& context, const git::wire::GitSetupRequest& request) {
    auto folder = git::repository::validate_workspace(context, request.root);
    if (!folder) return fail(std::move(folder).error());
    return state_of(context, *folder, request.scope);
}

CoreResult<git::wire::GitSetupState> initialize(const RequestContext& context, const git::wire::GitSetupRequest& request) {
    auto folder = git::repository::validate_workspace(context, request.root);
    if (!folder) return fail(std::move(folder).error());
    std::lock_guard lock(setup_lock);
    auto inside = inside_work_tree(context, *folder);
    if (!inside) return fail(std::move(inside).error());
    if (*inside) return fail(core_error_from_message("This folder already belongs to a Git repository"));
    auto created = run_setup_git(context, *folder, {"init"});
    if (!created) return fail(std::move(created).error());
    if (created->exit_code != 0) return fail(setup_failure(*created));
    return state_of(context, *folder, request.scope);
}

CoreResult<git::wire::GitSetupState> configure_identity(const RequestContext& context,
                                             const git::wire::GitConfigureIdentityRequest& request) {
    auto folder = git::repository::validate_workspace(context, request.root);
    if (!folder) return fail(std::move(folder).error());
    if (request.value && !is_valid_identity(*request.value)) {
        return fail(core_error_from_message("Enter a nonempty Git identity without control characters or angle brackets"));
    }
    std::lock_guard lock(setup_lock);
    auto inside = inside_work_tree(context, *folder);
    if (!inside) return fail(std::move(inside).error());
    if (!*inside && request.scope == git::wire::GitSetupScope::Local) {
        return fail(core_error_from_message("Initialize a repository before saving repository-specific identity"));
    }
    std::optional<git::RepositoryWriteGuard> write_guard;
    if (*inside) {
        auto guard = git::lock_repository_for_write(context, *folder);
        if (!guard) return fail(std::move(guard).error());
        write_guard.emplace(std::move(*guard));
    }
    std::vector<std::string> arguments{"config", request.scope == git::wire::GitSetupScope::Local ? "--local" : "--global",
                                       request.value ? "--replace-all" : "--unset-all", "--",
                                       request.key == git::wire::GitIdentityKey::Name ? "user.name" : "user.email"};
    if (request.value) arguments.push_back(*request.value);
    auto written = run_setup_git(context, *folder, std::move(arguments));
    if (!written) return fail(std::move(written).error());
    const bool removed_missing = !request.value && written->exit_code == 5;
    if (written->exit_code != 0 && !removed_missing) return fail(setup_failure(*written));
    return state_of(context, *folder, request.scope);
}

CoreResult<json::Value> serve_repository_setup(CommandCall& call) {
    return serve_request<git::wire::GitSetupRequest>(call, repository_setup, encode_setup_state);
}

CoreResult<json::Value> serve_initialize(CommandCall& call) {
    return serve_request<git::wire::GitSetupRequest>(call, initialize, encode_setup_state);
}

CoreResult<json::Value> serve_configure_identity(CommandCall& call) {
    return serve_request<git::wire::GitConfigureIdentityRequest>(call, configure_identity, encode_setup_state);
}

}  // namespace ombly::git

#include "watcher/git_repository_watch_commands.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "codec/codec.h"
#include "git/wire/watch_context.h"
#include "git/wire/read_repository_requests.h"
#include "paths/component_paths.h"
#include "platform/files/path_calls.h"
#include "shell/blocking_job_answer.h"
#include "shell/command_arguments.h"
#include "shell/managed_field.h"
#include "watcher/background_watch_release.h"
#include "watcher/git_metadata_publisher.h"
#include "watcher/watch_identity.h"

namespace ombly::desktop {
namespace {

using project::GitMetadataWatcher;
using Outcome = Result<Ok, std::string>;

// The core has no operation through which this request could be cancelled; its own time
// limit bounds the three Git queries.
constexpr std::uint64_t kContextTimeoutMilliseconds = 30'000;

Outcome text_of(project::GitMetadataWatchStatus status) {
    if (!status) return fail(status.error().text());
    return Ok{};
}

// Completes, or releases, the registration with the core's answer.
Outcome settle_registration(Result<std::optional<git::wire::GitWatchContext>, CoreCallError> answer, const std::string& watch_id,
                            const std::string& repo_path, const std::string& identity, GitMetadataWatcher& watcher) {
    if (!answer) return fail(std::move(answer.error().text));
    if (!answer->has_value()) return text_of(watcher.release_watch(identity, watch_id));
    git::wire::GitWatchContext context = std::move(**answer);
    for (std::string& folder : project_rule_directories(repo_path, context.repository_root))
        context.rule_directories.push_back(std::move(folder));
    return text_of(watcher.complete_watch(identity, watch_id, std::move(context)));
}

std::shared_ptr<GitMetadataWatcher> git_watcher_of(const CommandCall& call) {
    return managed_field<GitMetadataWatcher>(call, "watcher");
}

void watch_git_repository(CommandCall& call, const GitWatchArgs& args) {
    auto watcher = git_watcher_of(call);
    if (!watcher) return;
    auto identity = watch_identity_of(call, args.runtime_id, args.watch_id);
    if (!identity) return;
    const std::string& watch_id = args.watch_id;
    // Reserved on the command's own thread: no file is touched, and a closed window stops here.
    if (auto begun = watcher->begin_watch(*identity, watch_id); !begun)
        return call.reject_message(begun.error().text());
    std::string repo_path = args.repo_path;
    answer_null_from_blocking_job(
        call, [watcher, host = call.shell.core_host, watch_id, repo_path = std::move(repo_path), identity = *identity] {
            return register_git_watch(watch_id, repo_path, identity, *watcher, CoreClient(host->core));
        });
}

void unwatch_git_repository(CommandCall& call, const WatchIdArgs& args) {
    auto watcher = git_watcher_of(call);
    if (!watcher) return;
    auto identity = watch_identity_of(call, args.runtime_id, args.watch_id);
    if (!identity) return;
    answer_null_from_blocking_job(call, [watcher, watch_id = args.watch_id, identity = *identity] {
        return text_of(watcher->release_watch(identity, watch_id));
    });
}

}  // namespace

std::vector<std::string> project_rule_directories(const std::string& repo_path, const std::string& repository_root) {
    std::vector<std::string> folders;
    auto canonical = platform::files::real_path(repo_path);
    if (!canonical) return folders;
    std::filesystem::path current = *canonical;
    while (project::path_lies_inside(current.string(), repository_root)) {
        folders.push_back(current.string());
        if (current.parent_path() == current) break;
        current = current.parent_path();
    }
    return folders;
}

Result<Ok, std::string> register_git_watch(const std::string& watch_id, const std::string& repo_path,
                                           const std::string& identity, GitMetadataWatcher& watcher,
                                           const CoreClient& core) {
    const CoreCallOptions options{watch_id, kContextTimeoutMilliseconds};
    Outcome outcome = settle_registration(
        core.call<std::optional<git::wire::GitWatchContext>>("git.watchContext", git::wire::GitWatchContextRequest{repo_path}, options),
        watch_id, repo_path, identity, watcher);
    // A failed registration never stays behind; the first error is the one reported.
    if (!outcome) (void)watcher.release_watch(identity, watch_id);
    return outcome;
}

void add_git_repository_watch_commands(UiCommandSurface& surface) {
    surface.add_body("watch_git_repository", &watch_git_repository);
    surface.add_body("unwatch_git_repository", &unwatch_git_repository);
}

void install_git_metadata_watcher(ShellContext& shell) {
    shell.state.manage(std::make_shared<GitMetadataWatcher>(git_metadata_publisher(shell.app, shell.core_host)));
}

void release_window_git_watches(ShellContext& shell, const std::string& label) {
    auto watcher = shell.state.get<GitMetadataWatcher>();
    if (!watcher) return;
    release_watches_in_background(shell.app, "Could not release Git metadata watches",
                                  [watcher, label] { return text_of(watcher->release_window(label)); });
}

}  // namespace ombly::desktop

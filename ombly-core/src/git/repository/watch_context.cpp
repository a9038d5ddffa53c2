#include "git/repository/watch_context.h"

#include "base/text/lossy_decode.h"
#include "git/repository/git_text.h"
#include "git/repository/workspace_paths.h"
#include "git/runner.h"
#include "git/wire/read_repository_requests.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

// Through the Git runner: the request's time limit and cancellation end a Git that hangs, and
// the version gate refuses a Git too old to know --path-format.
CoreResult<RawGitOutput> query(const RequestContext& context, const std::string& workspace,
                               std::vector<std::string> arguments) {
    GitRun run;
    run.working_directory = workspace;
    run.arguments = std::move(arguments);
    return run_git(context, std::move(run));
}

}  // namespace

CoreResult<std::string> resolve_watch_path(const RawGitOutput& output, const std::string& label) {
    if (output.exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not resolve " + label, text::decode_utf8_lossy(output.stderr_bytes)));
    }
    const std::string decoded = text::decode_utf8_lossy(output.stdout_bytes);
    const std::string printed(trim_line_ends(decoded));
    auto canonical = canonicalize_workspace_path(printed);
    if (canonical) return std::move(*canonical);
    if (canonical.error().kind == platform::IoErrorKind::InvalidInput) return fail(workspace_path_error(canonical.error()));
    return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not resolve " + label, canonical.error().text()));
}

CoreResult<std::optional<git::wire::GitWatchContext>> watch_context(const RequestContext& context, const std::string& root) {
    auto workspace = existing_workspace_folder(context, root);
    if (!workspace) return fail(std::move(workspace).error());
    auto top = query(context, *workspace, {"rev-parse", "--show-toplevel"});
    if (!top) return fail(std::move(top).error());
    if (top->exit_code != 0) return std::optional<git::wire::GitWatchContext>();
    auto git_dir = query(context, *workspace, {"rev-parse", "--absolute-git-dir"});
    if (!git_dir) return fail(std::move(git_dir).error());
    auto common = query(context, *workspace, {"rev-parse", "--path-format=absolute", "--git-common-dir"});
    if (!common) return fail(std::move(common).error());
    git::wire::GitWatchContext watch;
    auto repository_root = resolve_watch_path(*top, "repository root");
    if (!repository_root) return fail(std::move(repository_root).error());
    auto git_directory = resolve_watch_path(*git_dir, "Git directory");
    if (!git_directory) return fail(std::move(git_directory).error());
    auto common_directory = resolve_watch_path(*common, "Git common directory");
    if (!common_directory) return fail(std::move(common_directory).error());
    watch.repository_root = std::move(*repository_root);
    watch.git_directory = std::move(*git_directory);
    watch.git_common_directory = std::move(*common_directory);
    return std::optional<git::wire::GitWatchContext>(std::move(watch));
}

CoreResult<json::Value> serve_watch_context(CommandCall& call) {
    return serve_request<git::wire::GitWatchContextRequest>(
        call,
        [](RequestContext& context, const git::wire::GitWatchContextRequest& request) { return watch_context(context, request.root); },
        git::reads::encode_git_watch_context);
}

}  // namespace ombly::git::repository

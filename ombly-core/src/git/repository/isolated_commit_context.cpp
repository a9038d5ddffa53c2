#include "git/repository/isolated_commit_context.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "base/text/lossy_decode.h"
#include "diagnostics/core_events.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/scratch_directory.h"
#include "git/repository/workspace_paths.h"
#include "platform/files/path_calls.h"
#include "platform/process/input_file.h"
#include "platform/system/this_process.h"
#include "runtime/core.h"

namespace ombly::git::repository {
namespace {

std::atomic<std::uint64_t> context_counter{0};

void remove_directory(diagnostics::core_events::EventBuffer& events, const std::string& directory) {
    std::error_code error;
    std::filesystem::remove_all(directory, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        json::Object fields;
        fields.append_new("error_code", json::Value(platform::kind_name(platform::io_error_from_errno(error.value()).kind)));
        if (!events.emit("app.workspace.scratch_cleanup_failed", std::move(fields), std::nullopt))
            events.record_dropped();
    }
}

}  // namespace

IsolatedCommitContext::~IsolatedCommitContext() {
    if (!directory_.empty()) remove_directory(*events_, directory_);
}

CoreResult<IsolatedCommitContext> IsolatedCommitContext::create(diagnostics::core_events::EventBuffer& events,
                                                                const std::string& base, std::string_view prefix,
                                                                const std::optional<std::string>& head) {
    const std::string pid = std::to_string(platform::system::current_process_id());
    while (true) {
        const std::string number = std::to_string(context_counter.fetch_add(1));
        const std::string directory = base + "/" + std::string(prefix) + "-" + pid + "-" + number;
        // A private folder, never one that already existed.
        if (auto made = platform::files::make_directory(directory, 0700); !made) {
            if (made.error().os_code == EEXIST) continue;
            return fail(CoreError::with_details(CoreErrorCode::Unknown, "Could not create an isolated Git commit context",
                                                made.error().text()));
        }
        std::optional<std::string> reference;
        std::string content;
        if (head) {
            content = *head + "\n";
        } else {
            reference = "refs/ombly/selected-commit-" + pid + "-" + number;
            content = "ref: " + *reference + "\n";
        }
        IsolatedCommitContext isolated(events, directory, std::move(reference));
        if (auto written = write_scratch_file(directory + "/HEAD", content); !written) {
            return fail(CoreError::with_details(CoreErrorCode::Unknown, "Could not initialize an isolated Git commit context",
                                                written.error().text()));
        }
        return isolated;
    }
}

CoreResult<IsolatedCommitContext> IsolatedCommitContext::in_common_dir(const RequestContext& context,
                                                                       const std::string& workspace,
                                                                       const std::optional<std::string>& head) {
    auto common = run_git_for_path(context, workspace, {"rev-parse", "--path-format=absolute", "--git-common-dir"},
                                   "Git common directory");
    if (!common) return fail(std::move(common).error());
    return create(context.core.core_events(), *common, "ombly-commit", head);
}

CoreResult<IsolatedCommitContext> IsolatedCommitContext::in_temp_dir(const RequestContext& context,
                                                                     const std::optional<std::string>& head) {
    if (auto unavailable = remote_workspace_unavailable(context)) return fail(std::move(*unavailable));
    return create(context.core.core_events(), platform::temporary_directory(), "ombly-git-snapshot", head);
}

EnvironmentPairs isolated_commit_environment(const IsolatedCommitContext& context, const std::string& work_tree,
                                             const std::string& common_directory) {
    return {{"GIT_DIR", text::decode_utf8_lossy(context.directory())},
            {"GIT_COMMON_DIR", text::decode_utf8_lossy(common_directory)},
            {"GIT_WORK_TREE", work_tree},
            {"GIT_INDEX_FILE", text::decode_utf8_lossy(context.index_file())}};
}

CoreStatus remove_temporary_reference(const RequestContext& context, const IsolatedCommitContext& isolated,
                                      const std::string& working_directory) {
    if (!isolated.temporary_reference()) return Ok{};
    auto raw = run_git(
        context,
        GitRun{
            working_directory, {"update-ref", "-d", *isolated.temporary_reference()}, std::nullopt, false, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not remove temporary Git reference", text::decode_utf8_lossy(raw->stderr_bytes)));
    }
    return Ok{};
}

}  // namespace ombly::git::repository

#include "git/repository/head_state.h"

#include "base/text/trim.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"

namespace ombly::git::repository {

CoreResult<bool> is_head_unborn(const RequestContext& context, const std::string& repository) {
    auto symbolic = run_recorded(context, repository, {"symbolic-ref", "--quiet", "HEAD"});
    if (!symbolic) return fail(std::move(symbolic).error());
    if (symbolic->exit_code == 1) return false;  // detached: HEAD names a commit
    const std::string branch(text::trim_unicode_white_space(symbolic->stdout_text));
    if (symbolic->exit_code != 0 || branch.empty()) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Could not inspect HEAD", symbolic->output));
    }
    auto resolved = run_recorded(context, repository, {"rev-parse", "--verify", "--quiet", "--end-of-options", branch});
    if (!resolved) return fail(std::move(resolved).error());
    return resolved->exit_code != 0;
}

}  // namespace ombly::git::repository

#include "git/repository_paths.h"

#include "git/git_text.h"
#include "git/runner.h"

namespace ombly::git {
namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

}  // namespace

CoreResult<std::optional<std::string>> read_config_value(const RequestContext& context, const std::string& repository,
                                                         const std::string& key) {
    auto raw = run_git(context, GitRun{repository, {"config", "--get", key}, std::nullopt, true, {}, false});
    if (!raw) return fail(std::move(raw).error());
    if (raw->exit_code == 1) return std::optional<std::string>();
    if (raw->exit_code != 0) return fail(CoreError::make(CoreErrorCode::ProcessFailed, "Could not read Git configuration"));
    std::string value = git::trim_white_space(raw->stdout_bytes);
    if (value.empty()) return std::optional<std::string>();
    bool refused = value.starts_with('-');
    for (const char c : value) refused = refused || c == '\0' || is_space(static_cast<unsigned char>(c));
    if (refused) return fail(core_error_from_message("Invalid Git push destination"));
    return std::optional<std::string>(std::move(value));
}

}  // namespace ombly::git

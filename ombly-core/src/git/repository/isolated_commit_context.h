// A private Git directory with its own HEAD and index, used with the repository's objects,
// references and configuration and the user's working tree, so that a commit, tree or patch
// can be built without touching the user's index or branch. The folder is private (0700) and
// removed when the context ends.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "git/runner.h"
#include "diagnostics/core_events.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"

namespace ombly::git::repository {

class IsolatedCommitContext {
public:
    // "<base>/<prefix>-<pid>-<n>"; without `head` content the context starts on the unborn
    // branch "refs/ombly/selected-commit-<pid>-<n>", its temporary reference. A failed
    // removal is recorded in `events`, which must outlive the context.
    static CoreResult<IsolatedCommitContext> create(diagnostics::core_events::EventBuffer& events,
                                                    const std::string& base, std::string_view prefix,
                                                    const std::optional<std::string>& head);
    static CoreResult<IsolatedCommitContext> in_common_dir(const RequestContext& context, const std::string& workspace,
                                                           const std::optional<std::string>& head);
    static CoreResult<IsolatedCommitContext> in_temp_dir(const RequestContext& context,
                                                         const std::optional<std::string>& head);

    IsolatedCommitContext(IsolatedCommitContext&& other) noexcept
        : events_(other.events_),
          directory_(std::exchange(other.directory_, std::string())),
          index_file_(std::move(other.index_file_)),
          temporary_reference_(std::move(other.temporary_reference_)) {}
    IsolatedCommitContext& operator=(IsolatedCommitContext&&) = delete;
    IsolatedCommitContext(const IsolatedCommitContext&) = delete;
    IsolatedCommitContext& operator=(const IsolatedCommitContext&) = delete;
    // Removes the directory; never deletes the temporary reference.
    ~IsolatedCommitContext();

    const std::string& directory() const { return directory_; }
    const std::string& index_file() const { return index_file_; }
    const std::optional<std::string>& temporary_reference() const { return temporary_reference_; }

private:
    IsolatedCommitContext(diagnostics::core_events::EventBuffer& events, std::string directory,
                          std::optional<std::string> reference)
        : events_(&events),
          directory_(std::move(directory)),
          index_file_(directory_ + "/index"),
          temporary_reference_(std::move(reference)) {}

    diagnostics::core_events::EventBuffer* events_;
    std::string directory_;
    std::string index_file_;
    std::optional<std::string> temporary_reference_;
};

// GIT_DIR, GIT_COMMON_DIR, GIT_WORK_TREE and GIT_INDEX_FILE, in this order.
EnvironmentPairs isolated_commit_environment(const IsolatedCommitContext& context, const std::string& work_tree,
                                             const std::string& common_directory);

CoreStatus remove_temporary_reference(const RequestContext& context, const IsolatedCommitContext& isolated,
                                      const std::string& working_directory);

}  // namespace ombly::git::repository

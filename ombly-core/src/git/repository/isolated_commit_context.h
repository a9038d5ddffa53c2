// A private Git directory with its own HEAD and index, used with the repository's objects,
// references and configuration and the user's working tree, so that a commit, tree or patch
// can be built without touching the user's index or branch. The folder is private (0700) and
// removed when the context ends.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "git/runner.h"
#include "protocol/core_error.h"

namespace ombly::git {

class IsolatedCommitContext {
public:
    // "<base>/<prefix>-<pid>-<n>"; without `head` content the context starts on the unborn
    // branch "refs/ombly/selected-commit-<pid>-<n>", its temporary reference.
    static CoreResult<IsolatedCommitContext> create(const std::string& base, std::string_view prefix,
                                                    const std::optional<std::string>& head);
    static CoreResult<IsolatedCommitContext> in_common_dir(const std::string& workspace, const std::optional<std::string>& head);
    static CoreResult<IsolatedCommitContext> in_temp_dir(const std::optional<std::string>& head);

    IsolatedCommitContext(IsolatedCommitContext&& other) noexcept
        : directory_(std::exchange(other.directory_, std::string())),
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
    IsolatedCommitContext(std::string directory, std::optional<std::string> reference)
        : directory_(std::move(directory)), index_file_(directory_ + "/index"), temporary_reference_(std::move(reference)) {}

    std::string directory_;
    std::string index_file_;
    std::optional<std::string> temporary_reference_;
};

// GIT_DIR, GIT_COMMON_DIR, GIT_WORK_TREE and GIT_INDEX_FILE, in this order.
EnvironmentPairs isolated_commit_environment(const IsolatedCommitContext& context, const std::string& work_tree,
                                             const std::string& common_directory);

CoreStatus remove_temporary_reference(const IsolatedCommitContext& context, const std::string& working_directory);

}  // namespace ombly::git

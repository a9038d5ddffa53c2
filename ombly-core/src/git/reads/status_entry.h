// One changed path of the working-tree status, as the status parse reports it and as every
// status-shaped answer lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"

namespace ombly::git::reads {

// What changed inside a submodule that the status lists.
struct GitSubmoduleChanges {
    bool commit_changed = false;
    bool tracked_changes = false;
    bool untracked_changes = false;

    friend bool operator==(const GitSubmoduleChanges&, const GitSubmoduleChanges&) = default;
};

struct GitStatusEntry {
    std::string path;
    // The source of a rename or copy.
    std::optional<std::string> original_path;
    // The change kind that the status parse assigns.
    std::string status;
    bool staged = false;
    bool worktree = false;
    bool untracked = false;
    // Present only when the path is a submodule.
    std::optional<GitSubmoduleChanges> submodule;
    bool can_toggle_staging = false;
    // Present when the entry stands for a whole untracked directory.
    std::optional<std::uint64_t> untracked_file_count;

    friend bool operator==(const GitStatusEntry&, const GitStatusEntry&) = default;
};

}  // namespace ombly::git::reads

template <>
struct ombly::codec::Record<ombly::git::reads::GitSubmoduleChanges> {
    using T = ombly::git::reads::GitSubmoduleChanges;
    static constexpr std::string_view name = "GitSubmoduleChanges";
    static constexpr auto fields = std::tuple{
        required("commitChanged", &T::commit_changed),
        required("trackedChanges", &T::tracked_changes),
        required("untrackedChanges", &T::untracked_changes),
    };
};

template <>
struct ombly::codec::Record<ombly::git::reads::GitStatusEntry> {
    using T = ombly::git::reads::GitStatusEntry;
    static constexpr std::string_view name = "GitStatusEntry";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        optional("originalPath", &T::original_path),
        required("status", &T::status),
        required("staged", &T::staged),
        required("worktree", &T::worktree),
        required("untracked", &T::untracked),
        optional("submodule", &T::submodule),
        required("canToggleStaging", &T::can_toggle_staging),
        optional("untrackedFileCount", &T::untracked_file_count),
    };
};

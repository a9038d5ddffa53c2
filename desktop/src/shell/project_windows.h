// Which window owns which project folder: a folder is open in at most one window.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/project_directory_identity.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

struct ProjectWindowClaim {
    std::string label;
    std::optional<std::string> workspace_id;  // absent while pending
};

struct ClaimSnapshotEntry {
    std::string label;
    std::optional<std::string> workspace_id;
    std::uint64_t claim_key;
};

class ProjectWindows {
public:
    // Held across a whole claim or window creation; waiting tasks block their worker only.
    std::timed_mutex lock;
    std::unordered_map<ProjectDirectoryIdentity, ProjectWindowClaim, ProjectDirectoryIdentityHash> table;

    // The following work on `table`; the caller holds `lock`.
    ProjectWindowClaim claim(ProjectDirectoryIdentity identity, const std::string& label,
                             const std::optional<std::string>& workspace_id);
    void release_claims(const std::string& label, const std::optional<std::string>& workspace_id);
    void release_pending(const std::string& label);
    void prune_closed_windows(const gui::Application& app);
    std::vector<ClaimSnapshotEntry> claim_snapshot() const;
};

// The next "workspace-<n>" number, from 1.
std::uint64_t next_workspace_window_number();

void add_project_window_commands(UiCommandSurface& surface);

// Drops every claim of a destroyed window, on a task.
void release_closed_window(ShellContext& shell, const std::string& label);

}  // namespace ombly::desktop

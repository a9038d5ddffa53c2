// Native window titles composed from what each window's page shows: the active project, the
// file in front and the product name, with same-named projects told apart by their paths.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "shell/project_windows.h"

namespace ombly::desktop {

struct WindowTitleProject {
    std::string workspace_id;
    std::string display_name;
    std::string path;
};

struct WindowTitleContext {
    std::vector<WindowTitleProject> projects;
    std::optional<std::string> active_workspace_id;
    std::optional<std::string> file_name;
};

struct PathIdentity {
    std::string path;
    friend bool operator==(const PathIdentity&, const PathIdentity&) = default;
};
struct ClaimIdentity {
    std::string window_label;
    std::optional<std::string> workspace_id;
    std::uint64_t claim_key = 0;
    friend bool operator==(const ClaimIdentity&, const ClaimIdentity&) = default;
};
using ProjectTitleIdentity = std::variant<PathIdentity, ClaimIdentity>;

struct ProjectedTitleProject {
    std::string workspace_id;
    std::string display_name;
    std::string path;
    ProjectTitleIdentity identity;
};

struct WindowTitleProjection {
    std::vector<ProjectedTitleProject> projects;
    std::optional<std::string> active_workspace_id;
    std::optional<std::string> file_name;
    std::optional<std::string> applied_title;
    bool pending = false;
};

class WindowTitles {
public:
    std::mutex lock;
    std::unordered_map<std::string, std::uint64_t> generations;
    std::map<std::string, WindowTitleProjection> projections;
    std::uint64_t generation_counter = 0;
};

// Control characters, U+007F..U+009F, U+2028 and U+2029 become spaces; then trimmed.
std::string clean_title_text(std::string_view text);

WindowTitleProjection project_context(const WindowTitleContext& context, const std::vector<ClaimSnapshotEntry>& claims,
                                      const std::string& label, bool initial_mode);

// The title of every window with a projection; the caller holds the lock.
std::map<std::string, std::string> compose_titles(const WindowTitles& titles);

Result<WindowTitleContext, std::string> decode_title_context(const json::Value& value);

// Sets every changed title; runs on the main thread.
Status<std::string> apply_titles(ShellContext& shell);
void schedule_title_refresh(ShellContext& shell);
void remove_closed_window_title(ShellContext& shell, const std::string& label);
void release_pending_title(ShellContext& shell, const std::string& label);
// Stores the seeded projection of a window about to be created and answers its title.
std::string seed_initial_title(ShellContext& shell, const std::string& label, const WindowTitleContext& context,
                               const std::vector<ClaimSnapshotEntry>& claims);
void log_title_warning(const std::string& message);

void add_window_title_commands(UiCommandSurface& surface);

}  // namespace ombly::desktop

// The set-up step that runs once before the event loop: managed state, scratch clean-ups and
// the configured windows with the saved background colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "context/application_config.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

struct SetupOutcome {
    // The text of the failure dialog when the stable-profile import failed; nothing else ran.
    std::optional<std::string> import_failure;
};

Result<SetupOutcome, std::string> setup_app(ShellContext& shell, const std::vector<WindowDefinition>& windows,
                                            const std::vector<std::string>& arguments);

// Starts file logging, or its standard-error fallback, and registers the one logging handle.
void start_application_logging(ShellContext& shell);

// For a start that fails before the setup step (no display, for one): one session in the
// application log that records `reason` and ends. Nothing when file logging cannot start.
void log_start_failure(const AppFolders& folders, const std::string& identifier, std::string_view reason);

// Removes the scratch folders earlier runs left: data/"run", local/"maven-dependency-trees"
// and local/"plugin-temp"/"ombly-plugin-disk-*".
void clean_scratch_folders(const AppFolders& folders);

}  // namespace ombly::desktop

#include "shell/setup_hook.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/gui/single_instance.h"
#include "shell/pending_cli_open_requests.h"
#include "shell/profile_import.h"
#include "shell/project_windows.h"
#include "shell/window_background.h"
#include "shell/window_titles.h"

namespace ombly::desktop {

void clean_scratch_folders(const AppFolders& folders) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path run = folders.data / "run";
    if (fs::is_directory(fs::symlink_status(run, error))) fs::remove_all(run, error);

    const fs::path maven = folders.local_data / "maven-dependency-trees";
    error.clear();
    if (fs::exists(fs::symlink_status(maven, error))) {
        fs::remove_all(maven, error);
        if (error && error != std::errc::no_such_file_or_directory)
            std::fprintf(stderr, "[maven] Could not clear dependency-tree scratch files: %s\n", error.message().c_str());
    }

    const fs::path plugin_temp = folders.local_data / "plugin-temp";
    error.clear();
    fs::directory_iterator it(plugin_temp, error);
    if (error) return;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (name.rfind("ombly-plugin-disk-", 0) == 0 && entry.is_directory(ignored) && !entry.is_symlink(ignored))
            fs::remove_all(entry.path(), ignored);
    }
}

Result<SetupOutcome, std::string> setup_app(ShellContext& shell, const std::vector<WindowDefinition>& windows,
                                            const std::vector<std::string>& arguments) {
    if (shell.identifier == kDevelopmentIdentifier) {
        const bool stable_running =
            gui::instance_running(gui::single_instance_socket_path(std::string(kStableIdentifier)));
        auto imported = import_stable_profile(
            shell.identifier, profile_folders(shell.folders.local_data, shell.folders.data), stable_running);
        if (!imported) return SetupOutcome{profile_import_failure_text(imported.error())};
        if (*imported == ImportOutcome::Imported) shell.app.add_page_script(profile_import_bootstrap_script());
    }
    auto pending = std::make_shared<PendingCliOpenRequests>();
    std::error_code error;
    pending->queue(std::vector<std::string>(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end()),
                   std::filesystem::current_path(error));
    shell.state.manage(pending);
    shell.state.manage(std::make_shared<ProjectWindows>());
    shell.state.manage(std::make_shared<WindowTitles>());

    clean_scratch_folders(shell.folders);

    const gui::Rgba background = load_window_background(window_background_path(shell.folders.local_data));
    for (const WindowDefinition& definition : windows) {
        if (!definition.create) continue;
        gui::WindowOptions options;
        options.label = definition.label;
        options.url = definition.url;
        options.title = definition.title;
        options.width = definition.width;
        options.height = definition.height;
        options.min_width = definition.min_width;
        options.min_height = definition.min_height;
        options.center = definition.center;
        options.decorations = definition.decorations;
        options.resizable = definition.resizable;
        options.visible = definition.visible;
        options.background = background;
        if (auto created = shell.app.create_window(options); !created) return fail(created.error());
    }
    return SetupOutcome{};
}

}  // namespace ombly::desktop

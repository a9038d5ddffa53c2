#include "shell/setup_hook.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "document/document_watcher_state.h"
#include "json/writer.h"
#include "logging/diagnostic_snapshot_store.h"
#include "logging/log_settings.h"
#include "logging/log_entry_points.h"
#include "logging/log_startup.h"
#include "logging/log_writer.h"
#include "platform/gui/single_instance.h"
#include "shell/pending_cli_open_requests.h"
#include "shell/profile_import.h"
#include "shell/project_windows.h"
#include "shell/window_background.h"
#include "shell/window_titles.h"
#include "watcher/path_watch_commands.h"
#include "watcher/git_repository_watch_commands.h"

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

namespace {

logging::LoggingEnvironment logging_environment(const AppFolders& folders, const std::string& identifier) {
    logging::LoggingEnvironment environment;
    environment.local_data = folders.local_data;
    environment.config_dir = folders.data;
    environment.temp_dir = folders.temp;
    environment.identifier = identifier;
    if (auto identity = build_package_identity()) environment.version = identity->version.text();
    return environment;
}

}  // namespace

void log_start_failure(const AppFolders& folders, const std::string& identifier, std::string_view reason) {
    auto started = logging::start_file_logging(logging_environment(folders, identifier));
    if (!started) return;  // the reason is on standard error already
    logging::write_record(**started, logging::AppLogLevel::Error, "session", "start failed",
                          {{"reason", std::string(reason)}});
    logging::write_record(**started, logging::AppLogLevel::Info, "session", "session ended",
                          {{"reason", "start failed"}});
    logging::request_stop(*(*started)->runtime);
}

void start_application_logging(ShellContext& shell) {
    logging::LoggingEnvironment environment = logging_environment(shell.folders, shell.identifier);
    gui::Application* app = &shell.app;
    environment.events = [app](const logging::LogSettingsSnapshot& snapshot) {
        auto payload = json::write(logging::encode_snapshot(snapshot));
        if (!payload) return;
        app->post_to_main([app, text = std::move(*payload)] { (void)app->emit("ombly-log-runtime-fallback", text); });
    };
    shell.state.manage(std::make_shared<logging::DiagnosticSnapshotStore>());
    auto started = logging::start_file_logging(environment);
    if (started) {
        shell.state.manage(std::move(*started));
        return;
    }
    std::fprintf(stderr, "[logging] application file logging is unavailable: %s\n", started.error().c_str());
    shell.state.manage(logging::start_fallback_logging(environment, started.error()));
}

Result<SetupOutcome, std::string> setup_app(ShellContext& shell, const std::vector<WindowDefinition>& windows,
                                            const std::vector<std::string>& arguments) {
    start_application_logging(shell);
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
    if (auto watching = start_document_watcher(shell); !watching) return fail(std::move(watching).error());
    install_file_watcher(shell);
    install_git_metadata_watcher(shell);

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

// The entry of ombly_desk: the askpass role or the development environment.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "askpass/askpass_role.h"
#include "assets/embedded_assets.h"
#include "context/generated_context.h"
#include "document/agent_document_commands.h"
#include "document/document_commands.h"
#include "document/document_watch_command.h"
#include "facilities/facility_commands.h"
#include "logging/log_commands.h"
#include "platform/gui/deep_link.h"
#include "platform/gui/single_instance.h"
#include "platform/system/environment.h"
#include "platform/system/program_restart.h"
#include "platform/system/this_process.h"
#include "platform/system/threads.h"
#include "shelf_storage/saved_changes_storage.h"
#include "shell/core_bridge_commands.h"
#include "shell/desk_command_line.h"
#include "shell/display_failure.h"
#include "shell/pending_cli_open_requests.h"
#include "shell/project_windows.h"
#include "shell/setup_hook.h"
#include "shell/shell_commands.h"
#include "shell/teardown.h"
#include "shell/test_probe.h"
#include "shell/ui_command_surface.h"
#include "shell/window_titles.h"
#include "watcher/git_repository_watch_commands.h"
#include "watcher/path_watch_commands.h"

namespace ombly::desktop {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; frame-src 'none'; "
    "object-src 'none'; base-uri 'none'; form-action 'none'";

// Builds the application context on a thread with an 8 MiB stack and waits for it.
Result<ApplicationContext, std::string> build_context_on_large_stack() {
    std::optional<Result<ApplicationContext, std::string>> result;
    const bool ran = platform::system::run_on_large_stack("ombly-context", kContextStack, [&] {
        result.emplace(build_generated_context(gui::AssetTable(embedded_assets())));
    });
    if (!ran) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
        std::exit(101);
    }
    return std::move(*result);
}

std::optional<unsigned> exit_after_ms(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument.rfind("--exit-after=", 0) == 0) return static_cast<unsigned>(std::atoi(argument.c_str() + 13));
    return std::nullopt;
}

// The page bridge of plugin web pages and their scheme; plugin pages are not in this build.
void register_plugin_pages(gui::Application& app) {
    app.register_plugin_command("plugin:declarative-web|request", [](gui::Invocation& call) {
        call.responder.reject(
            not_available_error("plugin.web.notAvailable", "Plugin web pages are not available in this build"));
    });
    app.register_scheme("ombly-plugin", [](const std::string&) -> Result<std::pair<std::string, std::string>, std::string> {
        return fail(std::string("Plugin web pages are not available in this build"));
    });
}

void register_link_handler(const ShellContext& shell, const ApplicationContext& context) {
    const auto found = platform::system::current_executable_path();
    const std::filesystem::path executable = found ? *found : std::string();
    auto registered = gui::register_deep_links(shell.folders.local_data.parent_path() / "applications",
                                               context.config.identifier, context.config.product_name.value_or("Ombly"),
                                               executable, context.config.deep_link_schemes);
    if (!registered)
        std::fprintf(stderr, "[deep-link] could not register the link handler: %s\n", registered.error().c_str());
}

void add_ui_commands(UiCommandSurface& surface) {
    add_core_bridge_commands(surface);
    add_project_window_commands(surface);
    add_window_title_commands(surface);
    add_appearance_commands(surface);
    add_extension_commands(surface);
    add_system_query_commands(surface);
    add_file_commands(surface);
    add_logging_commands(surface);
    add_document_commands(surface);
    add_shelf_storage_commands(surface);
    add_agent_document_commands(surface);
    add_document_watch_command(surface);
    add_path_watch_commands(surface);
    add_git_repository_watch_commands(surface);
}

void set_main_window_icon(gui::Application& app, const WindowIcon& icon) {
    if (!app.has_window("main")) return;
    std::vector<std::uint8_t> pixels(icon.rgba.begin(), icon.rgba.end());
    if (auto set = app.set_icon("main", pixels, static_cast<int>(icon.width), static_cast<int>(icon.height)); !set)
        std::fprintf(stderr, "[host] failed to set window icon: %s\n", set.error().c_str());
}

[[noreturn]] void restart(const std::vector<std::string>& arguments) {
    const std::string failure = platform::system::restart_current_program(arguments);
    std::fprintf(stderr, "could not restart: %s\n", failure.c_str());
    std::exit(1);
}

int run_environment(const std::vector<std::string>& arguments) {
    auto context = build_context_on_large_stack();
    if (!context) {
        std::fprintf(stderr, "the generated application context failed during its creation: %s\n",
                     context.error().c_str());
        return 101;
    }
    // The setup step creates the configured windows; the framework creates none by itself.
    std::vector<WindowDefinition> windows = context->config.windows;
    for (WindowDefinition& definition : context->config.windows) definition.create = false;

    std::error_code cwd_error;
    const std::string working_dir = std::filesystem::current_path(cwd_error).string();
    auto instance = gui::SingleInstance::acquire(gui::single_instance_socket_path(context->config.identifier),
                                                 gui::SecondStart{arguments, working_dir});
    if (!instance) {
        std::fprintf(stderr, "error while building Ombly desktop shell: %s\n", instance.error().c_str());
        return 101;
    }
    if (!(*instance)->primary()) return 0;  // the running instance took this start

    AppFolders folders = resolve_app_folders(context->config.identifier);
    gui::AppOptions options;
    options.identifier = context->config.identifier;
    options.content_security_policy = kContentSecurityPolicy;
    options.assets = context->assets;
    options.window_state_file = (folders.data / ".window-state.json").string();
    options.webview_data_dir = (folders.local_data / "webview").string();
    options.webview_cache_dir = (folders.local_data / "webview-cache").string();
    auto built = gui::make_gtk_application(std::move(options));
    if (!built) {
        // Reported before any window exists, so it goes to standard error and to the log.
        const std::string text = display_failure_text(built.error(), display_settings_from_environment());
        std::fputs(text.c_str(), stderr);
        log_start_failure(folders, context->config.identifier, text.substr(0, text.find('\n')));
        return 101;
    }
    gui::Application& app = **built;
    ShellContext shell{app, {}, context->config.identifier, std::move(folders)};

    register_plugin_pages(app);
    register_facility_commands(app, context->authority, *context, arguments);
    register_link_handler(shell, *context);
    app.set_command_gate(context->authority);

    UiCommandSurface surface(shell);
    add_ui_commands(surface);
    app.set_window_destroyed_handler([&shell](const std::string& label) { on_window_destroyed(shell, label); });
    app.set_command_handler([&surface](gui::Invocation& invocation) { return surface.handle(invocation); });

    auto setup = setup_app(shell, windows, arguments);
    if (!setup) {
        std::fprintf(stderr, "error while building Ombly desktop shell: %s\n", setup.error().c_str());
        return 101;
    }
    if (setup->import_failure) {
        app.show_message_now("Ombly-Dev", *setup->import_failure);
        return 1;
    }
    set_main_window_icon(app, context->icon);
    (*instance)->serve([&shell](gui::SecondStart start) {
        if (auto pending = shell.state.get<PendingCliOpenRequests>()) {
            std::vector<std::string> rest(start.arguments.begin() + (start.arguments.empty() ? 0 : 1),
                                          start.arguments.end());
            pending->queue(rest, start.working_directory);
        }
    });
    start_test_probe(app);
    if (auto ms = exit_after_ms(arguments)) {
        app.every(*ms, [&app] {
            for (const std::string& label : app.window_labels()) (void)app.close(label);
            return false;
        });
    }
    const int code = app.run([&shell](gui::RunEvent event) {
        if (event == gui::RunEvent::Exit) on_exit(shell);
    });
    instance->reset();  // stop taking starts before the state they feed goes away
    if (restart_requested()) restart(arguments);
    return code;
}

}  // namespace
}  // namespace ombly::desktop

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    if (auto prompt = ombly::desktop::askpass_prompt(arguments, std::getenv("OMBLY_GIT_ASKPASS_MODE")))
        return ombly::desktop::run_askpass_helper(*prompt);
    // Help, the version and a mistyped option are answered before anything opens a window.
    const std::span<const std::string> given = std::span<const std::string>(arguments).subspan(argc > 0 ? 1 : 0);
    if (auto answered = ombly::answer_standard_options(ombly::desktop::kDeskProgram, given)) return *answered;
    // The askpass exchange belongs to one Git process; no child of the IDE (the webview's
    // processes included) may inherit its address or token.
    for (const std::string& name : ombly::platform::system::environment_names_with_prefix("OMBLY_GIT_ASKPASS_"))
        ombly::platform::system::unset_environment_variable(name);
    return ombly::desktop::run_environment(arguments);
}

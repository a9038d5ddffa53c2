#include "logging/log_startup.h"

#include <atomic>
#include <cstdio>

#include "logging/expired_log_sweep.h"
#include "logging/log_entry_points.h"
#include "logging/log_writer.h"
#include "platform/system/this_process.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> session_counter{1};

struct Directories {
    fs::path default_dir;
    fs::path effective_dir;
    std::optional<fs::path> configured_dir;
    std::optional<std::string> fallback_reason;
};

}  // namespace

std::string new_session_id() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const auto pid = static_cast<std::uint32_t>(platform::system::current_process_id());
    const std::uint32_t value = static_cast<std::uint32_t>(micros) ^ static_cast<std::uint32_t>(pid << 24) ^
                                static_cast<std::uint32_t>(session_counter.fetch_add(1));
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

Result<std::shared_ptr<LoggingHandle>, std::string> start_file_logging(const LoggingEnvironment& environment) {
    auto default_dir = default_log_directory(environment.local_data);
    if (!default_dir) return fail("Unable to resolve the default log directory: " + default_dir.error());
    if (!environment.config_dir || environment.config_dir->empty())
        return fail(std::string("Unable to resolve the log configuration directory: unknown path"));
    const fs::path settings_path = *environment.config_dir / kLogSettingsFileName;
    if (auto error = create_private_directories(*default_dir))
        return fail("Unable to create the default log directory: " + os_error_text(error));

    LoadedLogConfig loaded = load_log_config(settings_path);
    Directories directories{*default_dir, *default_dir, std::nullopt, std::nullopt};
    if (loaded.config.custom_root) {
        directories.configured_dir = custom_log_directory(*loaded.config.custom_root);
        if (auto probed = probe_log_directory(*directories.configured_dir))
            directories.effective_dir = *directories.configured_dir;
        else
            directories.fallback_reason = probed.error();
    }

    std::vector<std::string> cleanup_notes = sweep_with_time_limit(directories.default_dir);
    if (directories.effective_dir != directories.default_dir) {
        for (std::string& note : sweep_with_time_limit(directories.effective_dir)) cleanup_notes.push_back(std::move(note));
    }

    const std::string session_id = new_session_id();
    auto opened = open_managed_log_file(directories.effective_dir, session_id, true);
    if (!opened) return fail(opened.error());
    if (auto retained = enforce_log_retention(*opened); !retained) cleanup_notes.push_back(retained.error());

    auto runtime = std::make_shared<LogRuntime>();
    runtime->app_events = environment.events;
    runtime->profile = profile_path_patterns();
    runtime->directory_settings.current_file = opened->file_path;
    runtime->current_log = std::move(*opened);
    runtime->directory_settings.default_dir = directories.default_dir;
    runtime->directory_settings.effective_dir = directories.effective_dir;
    runtime->directory_settings.configured_dir = directories.configured_dir;
    runtime->directory_settings.fallback_reason = directories.fallback_reason;
    runtime->panic_file_path = panic_log_path(directories.effective_dir, session_id);
    runtime->writer_running.store(true);

    auto writer = start_log_writer(runtime, session_id);
    if (!writer) return fail(writer.error());
    auto handle = std::make_shared<LoggingHandle>(settings_path, session_id, std::nullopt, runtime);
    handle->writer.emplace(std::move(*writer));
    install_crash_hook(handle);
    install_library_log_sink(handle);

    write_record(*handle, AppLogLevel::Info, "session", "session started",
                 {{"version", environment.version}, {"platform", "linux"}});
    if (directories.fallback_reason) {
        const LogSettingsSnapshot snapshot = settings_snapshot(*runtime);
        write_record(*handle, AppLogLevel::Warn, "log.writer", "fallback_to_default",
                     {{"reason", *directories.fallback_reason},
                      {"configured_dir", snapshot.configured_path.value_or("")},
                      {"effective_dir", snapshot.effective_path}});
    }
    if (loaded.problem)
        write_record(*handle, AppLogLevel::Warn, "log.config", "invalid log configuration; using defaults",
                     {{"details", *loaded.problem}});
    for (const std::string& note : cleanup_notes)
        write_record(*handle, AppLogLevel::Warn, "log.cleanup", "cleanup skipped", {{"details", note}});
    std::uint64_t panics = 0;
    for (const ManagedLogEntry& entry : list_managed_log_files(current_log_directory(*handle)))
        if (entry.is_panic && entry.session_id != session_id) ++panics;
    if (panics > 0)
        write_record(*handle, AppLogLevel::Warn, "log.writer", "previous session panic logs found",
                     {{"previous_session_panics", std::to_string(panics)}});
    return handle;
}

std::shared_ptr<LoggingHandle> start_fallback_logging(const LoggingEnvironment& environment, const std::string& error) {
    const fs::path root = environment.temp_dir / (environment.identifier == "app.ombly.windows.dev"
                                                      ? environment.identifier
                                                      : std::string("Ombly"));
    auto resolved = default_log_directory(environment.local_data);
    const fs::path default_dir = resolved ? *resolved : root / "logs";
    const fs::path config_dir = environment.config_dir && !environment.config_dir->empty() ? *environment.config_dir : root;
    const std::string session_id = new_session_id();
    auto runtime = std::make_shared<LogRuntime>();
    runtime->app_events = environment.events;
    runtime->profile = profile_path_patterns();
    ManagedLogFile& file = runtime->current_log;
    file.base_directory = default_dir;
    file.session_id = session_id;
    file.current_date = local_date(std::chrono::system_clock::now());
    file.file_path = default_dir / "ombly.unavailable.log";
    file.module_layout = true;
    runtime->directory_settings.default_dir = default_dir;
    runtime->directory_settings.effective_dir = default_dir;
    runtime->directory_settings.current_file = file.file_path;
    runtime->directory_settings.fallback_reason = "logging_unavailable";
    return std::make_shared<LoggingHandle>(config_dir / kLogSettingsFileName, session_id, error, runtime);
}

}  // namespace ombly::logging

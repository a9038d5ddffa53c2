#include "logging/log_directory_change.h"

#include "logging/log_writer.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

bool is_blank(const std::string& text) {
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}

// Component-wise: doubled or trailing separators and "." components make no difference.
bool same_path(const fs::path& a, const fs::path& b) {
    auto normal = [](const fs::path& path) {
        fs::path out;
        for (const fs::path& part : path.lexically_normal())
            if (!part.empty() && part != ".") out /= part;
        return out;
    };
    return normal(a) == normal(b);
}

}  // namespace

Result<LogDirectoryChange, std::string> set_log_directory(LoggingHandle& handle,
                                                          const std::optional<std::string>& parent_path) {
    const bool reset = !parent_path || is_blank(*parent_path);
    if (handle.unavailable_reason) return fail("Application file logging is unavailable: " + *handle.unavailable_reason);
    std::lock_guard update(handle.config_update_lock);
    LogRuntime& runtime = *handle.runtime;
    fs::path target;
    std::optional<fs::path> previous;
    {
        std::shared_lock lock(runtime.settings_mutex);
        target = reset ? runtime.directory_settings.default_dir : custom_log_directory(*parent_path);
    }
    if (auto probed = probe_log_directory(target); !probed) return fail("Log directory is not writable: " + probed.error());
    {
        std::shared_lock lock(runtime.settings_mutex);
        previous = runtime.directory_settings.configured_dir;
    }
    const fs::path effective = current_log_directory(handle);
    const bool configured_as_asked = reset ? !previous : (previous && same_path(*previous, target));
    if (configured_as_asked && same_path(effective, target)) return LogDirectoryChange{settings_snapshot(runtime), {}, 0};

    auto opened = open_managed_log_file(target, handle.session_id, true);
    if (!opened) return fail(opened.error());
    if (auto retained = enforce_log_retention(*opened); !retained) {
        (void)close_managed_log_file(*opened);
        return fail(retained.error());
    }
    const std::optional<std::string> stored = load_log_config(handle.settings_path).config.custom_root;
    const HostLogConfig wanted{reset ? std::nullopt : parent_path};
    if (auto saved = save_log_config(handle.settings_path, wanted); !saved) {
        discard_managed_log_file(std::move(*opened), reset ? std::nullopt : parent_path);
        return fail(saved.error());
    }
    if (auto switched = request_directory_switch(handle, std::move(*opened), reset ? std::nullopt : std::optional(target));
        !switched) {
        (void)save_log_config(handle.settings_path, HostLogConfig{stored});
        return fail(switched.error());
    }
    LogDirectoryChange change;
    if (previous) {
        change.previous_log_bytes = managed_log_bytes(*previous);
        change.previous_custom_path = previous->string();
    }
    {
        std::lock_guard slot(handle.previous_custom_mutex);
        handle.previous_custom_dir = previous;
    }
    change.settings = settings_snapshot(runtime);
    return change;
}

Result<LogCleanupResult, std::string> resolve_previous_log_cleanup(LoggingHandle& handle, bool remove) {
    if (handle.unavailable_reason) return fail("Application file logging is unavailable: " + *handle.unavailable_reason);
    std::optional<fs::path> remembered;
    {
        std::lock_guard slot(handle.previous_custom_mutex);
        remembered = std::exchange(handle.previous_custom_dir, std::nullopt);
    }
    if (!remove) return LogCleanupResult{};
    if (!remembered) return fail(std::string("There is no previous custom log directory to clean"));
    return delete_managed_log_files(*remembered);
}

json::Value encode_directory_change(const LogDirectoryChange& change) {
    json::Object object;
    object.append_new("settings", encode_snapshot(change.settings));
    object.append_new("previous_custom_path",
                      change.previous_custom_path ? json::Value(*change.previous_custom_path) : json::Value(nullptr));
    object.append_new("previous_log_bytes", change.previous_log_bytes);
    return json::Value(std::move(object));
}

json::Value encode_cleanup(const LogCleanupResult& result) {
    json::Object object;
    object.append_new("deleted_files", result.deleted_files);
    object.append_new("freed_bytes", result.freed_bytes);
    return json::Value(std::move(object));
}

}  // namespace ombly::logging

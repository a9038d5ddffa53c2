#include "logging/log_settings.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "json/reader.h"
#include "json/writer.h"
#include "logging/reply_channel.h"
#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "platform/system/this_process.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> probe_counter{1};

json::Value optional_text(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}

std::string json_type_word(const json::Value& value) {
    if (value.is_string()) return "string \"" + value.as_string() + "\"";
    if (value.is_bool()) return std::string("boolean `") + (value.as_bool() ? "true" : "false") + "`";
    if (value.is_null()) return "null";
    if (value.is_number()) return "number";
    if (value.is_array()) return "sequence";
    return "map";
}

}  // namespace

json::Value encode_snapshot(const LogSettingsSnapshot& snapshot) {
    json::Object object;
    object.append_new("default_path", snapshot.default_path);
    object.append_new("configured_path", optional_text(snapshot.configured_path));
    object.append_new("effective_path", snapshot.effective_path);
    object.append_new("fallback_reason", optional_text(snapshot.fallback_reason));
    object.append_new("diagnostic_enabled", snapshot.diagnostic_enabled);
    object.append_new("diagnostic_category", optional_text(snapshot.diagnostic_category));
    object.append_new("dropped_events", snapshot.dropped_events);
    object.append_new("write_failures", snapshot.write_failures);
    return json::Value(std::move(object));
}

bool diagnostic_logging_on(const LogDirectorySettings& settings) {
    return settings.diagnostic_enabled && settings.diagnostic_until &&
           std::chrono::steady_clock::now() < *settings.diagnostic_until;
}

LogSettingsSnapshot snapshot_of(const LogDirectorySettings& settings) {
    LogSettingsSnapshot snapshot;
    snapshot.default_path = settings.default_dir.string();
    if (settings.configured_dir) snapshot.configured_path = settings.configured_dir->string();
    snapshot.effective_path = settings.effective_dir.string();
    snapshot.fallback_reason = settings.fallback_reason;
    snapshot.diagnostic_enabled = diagnostic_logging_on(settings);
    snapshot.diagnostic_category = settings.diagnostic_category;
    return snapshot;
}

Result<fs::path, std::string> default_log_directory(const std::optional<fs::path>& local_data) {
    if (!local_data || local_data->empty()) return fail(std::string("unknown path"));
    return *local_data / "logs";
}

fs::path custom_log_directory(std::string_view custom_root) { return fs::path(custom_root) / "Ombly" / "logs"; }

LoadedLogConfig load_log_config(const fs::path& settings_path) {
    std::ifstream in(settings_path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return {HostLogConfig{}, std::string("Unable to read the log configuration")};
    const std::string text = content.str();
    json::ReadOptions options;
    options.max_depth = 128;
    auto parsed = json::parse(text, options);
    if (!parsed) return {HostLogConfig{}, parsed.error().text()};
    const json::Value& value = *parsed;
    HostLogConfig config;
    auto take = [&](const json::Value& root) -> std::optional<std::string> {
        if (root.is_null()) return std::nullopt;
        if (root.is_string()) {
            config.custom_root = root.as_string();
            return std::nullopt;
        }
        return "invalid type: " + json_type_word(root) + ", expected a string";
    };
    std::optional<std::string> problem;
    if (const json::Object* object = value.if_object()) {
        if (const json::Value* root = object->find("custom_root")) problem = take(*root);
    } else if (value.is_array()) {
        const json::Array& items = value.as_array();
        if (items.empty()) problem = "invalid length 0, expected struct HostLogConfig with 1 element";
        else if (items.size() > 1) problem = "invalid length " + std::to_string(items.size()) + ", expected struct HostLogConfig with 1 element";
        else problem = take(items.front());
    } else {
        problem = "invalid type: " + json_type_word(value) + ", expected struct HostLogConfig";
    }
    if (problem) return {HostLogConfig{}, problem};
    return {std::move(config), std::nullopt};
}

Status<std::string> commit_staged_file(const fs::path& staged, const fs::path& destination) {
    if (const int error = replace_durably(staged, destination))
        return fail("Unable to commit the log configuration: " + os_error_text(error));
    return Ok{};
}

Status<std::string> save_log_config(const fs::path& settings_path, const HostLogConfig& config) {
    const fs::path parent = settings_path.parent_path();
    if (parent.empty()) return fail(std::string("Log configuration path has no parent directory"));
    if (auto error = create_private_directories(parent))
        return fail("Unable to create the log configuration directory: " + os_error_text(error));
    std::string text = "{\n  \"custom_root\": ";
    if (config.custom_root) {
        if (!json::append_string(text, *config.custom_root))
            return fail(std::string("Unable to serialize the log configuration: invalid UTF-8 in custom_root"));
    } else {
        text += "null";
    }
    text += "\n}";
    if (const int error = replace_contents_durably(settings_path, text))
        return fail("Unable to write the log configuration: " + os_error_text(error));
    return Ok{};
}

std::string probe_failure_reason(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTCONN:
        case ETIMEDOUT:
        case ENODEV:
        case ENXIO: return "unavailable";
        default: return "not_writable";
    }
}

Status<std::string> run_directory_probe(const fs::path& directory) {
    if (auto error = create_private_directories(directory)) return fail(probe_failure_reason(error.value()));
    const std::uint64_t n = probe_counter.fetch_add(1);
    const fs::path probe =
        directory / (".ombly-log-probe-" + std::to_string(platform::system::current_process_id()) + "-" + std::to_string(n));
    if (const int error = write_whole_file(probe, "probe")) {
        (void)platform::files::remove_file(probe.string());
        return fail(probe_failure_reason(error));
    }
    if (auto removed = platform::files::remove_file(probe.string()); !removed)
        return fail(probe_failure_reason(platform::error_number(removed.error())));
    return Ok{};
}

Status<std::string> probe_log_directory(const fs::path& directory) {
    auto [sender, receiver] = make_reply_channel<Status<std::string>>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    try {
        // Left running on purpose: a probe stuck on an unresponsive drive ends by itself
        // whenever the file system returns, and its late answer goes nowhere.
        std::thread([directory, sender = std::move(sender)]() mutable { sender.send(run_directory_probe(directory)); })
            .detach();
    } catch (const std::system_error&) {
        return fail(std::string("timed_out"));
    }
    if (receiver.wait(deadline) != ReplyWait::Answered) return fail(std::string("timed_out"));
    return receiver.take();
}

std::uint64_t managed_log_bytes(const fs::path& directory) {
    std::uint64_t total = 0;
    for (const ManagedLogEntry& entry : list_managed_log_files(directory)) {
        const auto info = platform::files::file_status(entry.file_path.string());
        if (!info) continue;
        const auto size = static_cast<std::uint64_t>(info->size);
        total = total > UINT64_MAX - size ? UINT64_MAX : total + size;
    }
    return total;
}

void discard_managed_log_file(ManagedLogFile file, const std::optional<std::string>& custom_root) {
    const fs::path path = file.file_path;
    const fs::path base = file.base_directory;
    (void)close_managed_log_file(file);
    (void)platform::files::remove_file(path.string());
    if (path.parent_path() != base) (void)platform::files::remove_directory(path.parent_path().string());
    (void)platform::files::remove_directory(base.string());
    if (custom_root) (void)platform::files::remove_directory((fs::path(*custom_root) / "Ombly").string());
}

}  // namespace ombly::logging

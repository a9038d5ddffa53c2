// Where the application log lives and the record that tells the UI about it: the persisted
// custom folder in "ombly-log-settings.json" (read, written, committed atomically), the
// default and custom log folders, the writability probe with its 2-second limit, and the
// session's directory and diagnostic state with its snapshot.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "logging/log_files.h"

namespace ombly::logging {

inline constexpr std::string_view kLogSettingsFileName = "ombly-log-settings.json";

struct HostLogConfig {
    std::optional<std::string> custom_root;
};

struct LoadedLogConfig {
    HostLogConfig config;
    std::optional<std::string> problem;
};

struct LogDirectorySettings {
    std::filesystem::path default_dir;
    std::filesystem::path effective_dir;
    std::filesystem::path current_file;
    std::optional<std::filesystem::path> configured_dir;
    std::optional<std::string> fallback_reason;
    std::optional<std::string> diagnostic_category;
    std::optional<std::chrono::steady_clock::time_point> diagnostic_until;
    bool diagnostic_enabled = false;
};

struct LogSettingsSnapshot {
    std::string default_path;
    std::optional<std::string> configured_path;
    std::string effective_path;
    std::optional<std::string> fallback_reason;
    bool diagnostic_enabled = false;
    std::optional<std::string> diagnostic_category;
    std::uint64_t dropped_events = 0;
    std::uint64_t write_failures = 0;
};

json::Value encode_snapshot(const LogSettingsSnapshot& snapshot);
// The copying step of a snapshot: the directory fields, counters at 0.
LogSettingsSnapshot snapshot_of(const LogDirectorySettings& settings);
bool diagnostic_logging_on(const LogDirectorySettings& settings);

// The local data folder ($XDG_DATA_HOME/<identifier>) + "logs"; "unknown path" without one.
Result<std::filesystem::path, std::string> default_log_directory(const std::optional<std::filesystem::path>& local_data);
std::filesystem::path custom_log_directory(std::string_view custom_root);

LoadedLogConfig load_log_config(const std::filesystem::path& settings_path);
Status<std::string> save_log_config(const std::filesystem::path& settings_path, const HostLogConfig& config);
Status<std::string> commit_staged_file(const std::filesystem::path& staged, const std::filesystem::path& destination);

// Success, or "unavailable", "not_writable", "timed_out"; waits at most about 2 seconds.
Status<std::string> probe_log_directory(const std::filesystem::path& directory);
Status<std::string> run_directory_probe(const std::filesystem::path& directory);
std::string probe_failure_reason(int error_number);

std::uint64_t managed_log_bytes(const std::filesystem::path& directory);
void discard_managed_log_file(ManagedLogFile file, const std::optional<std::string>& custom_root);

}  // namespace ombly::logging

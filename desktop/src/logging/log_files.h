// The session's log files on disk: names, the per-module layout, opening, writing with
// rotation by day and size, the daily limit, the retention budget, listing and deletion.
// A ManagedLogFile has no lock of its own; its owner serialises every call.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "logging/file_io.h"

namespace ombly::logging {

inline constexpr std::uint64_t kMaxLogFileBytes = 10485760;
inline constexpr std::uint64_t kRetentionCheckBytes = 1048576;
inline constexpr std::uint64_t kRetentionTotalBytes = 104857600;
inline constexpr std::uint64_t kRetentionPerformanceBytes = 20971520;
inline constexpr std::int64_t kExpiredAgeSeconds = 2591999;
inline constexpr std::string_view kModuleDirectories[] = {"application", "language", "run",
                                                          "git",         "plugins",  "performance"};

using LogStatus = Status<std::string>;

struct ManagedLogFile {
    std::filesystem::path base_directory;
    std::string session_id;
    std::string current_date;
    std::filesystem::path file_path;
    std::optional<BufferedLogFile> buffered_file;
    std::uint64_t bytes_written = 0;
    std::map<std::string, std::unique_ptr<ManagedLogFile>, std::less<>> module_files;
    std::uint64_t bytes_since_retention_check = 0;
    std::uint16_t sequence_number = 0;
    bool module_layout = false;
};

struct ManagedLogEntry {
    std::filesystem::path file_path;
    std::string session_id;
    std::chrono::system_clock::time_point started_at;
    std::string started_date;  // the date written in the name, in the name's own offset
    bool is_panic = false;
};

struct LogCleanupResult {
    std::uint64_t deleted_files = 0;
    std::uint64_t freed_bytes = 0;
};

struct ParsedLogFileName {
    std::string session_id;
    std::chrono::system_clock::time_point started_at;
    std::string started_date;
    std::optional<std::uint32_t> sequence;  // the digits as written, up to 99999
    bool is_panic = false;
};

Result<ManagedLogFile, std::string> open_managed_log_file(const std::filesystem::path& base, std::string_view session_id,
                                                          bool module_layout);
LogStatus write_managed_log(ManagedLogFile& file, std::string_view bytes, bool flush);
LogStatus write_module_log(ManagedLogFile& main, std::string_view bytes, std::string_view module, bool flush);
LogStatus enforce_daily_log_limit(const std::filesystem::path& directory, std::string_view today);
LogStatus enforce_log_retention(ManagedLogFile& main);
std::vector<ManagedLogEntry> list_managed_log_files(const std::filesystem::path& directory);
std::optional<ParsedLogFileName> parse_managed_log_file_name(std::string_view name);
std::optional<std::uint16_t> managed_log_sequence(std::string_view session_id, std::string_view today,
                                                  const ManagedLogEntry& entry);
std::filesystem::path log_file_name(const std::filesystem::path& directory, std::string_view session_id,
                                    std::uint16_t sequence, std::chrono::system_clock::time_point now);
Result<BufferedLogFile, std::string> open_log_for_append(const std::filesystem::path& path);
Result<LogCleanupResult, std::string> delete_managed_log_files(const std::filesystem::path& directory);
std::filesystem::path panic_log_path(const std::filesystem::path& directory, std::string_view session_id);
LogStatus flush_managed_log_file(ManagedLogFile& file);
LogStatus close_managed_log_file(ManagedLogFile& file);

// Local date "%Y-%m-%d" and file-name stamp "%Y-%m-%dT%H-%M-%S.mmm+hhmm" of an instant.
std::string local_date(std::chrono::system_clock::time_point instant);
std::string local_file_stamp(std::chrono::system_clock::time_point instant);

}  // namespace ombly::logging

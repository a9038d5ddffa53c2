#include "logging/log_files.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/files/file_status.h"
#include "platform/files/path_calls.h"
#include "platform/locale/calendar_time.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

const RE2& file_name_pattern() {
    static const RE2 pattern(
        R"(ombly\.(?:(panic)\.)?(\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}\.\d{3}[+-]\d{4})\.([A-Fa-f0-9]+)(?:\.(\d{3,5}))?\.log)");
    return pattern;
}

std::tm local_tm(std::chrono::system_clock::time_point instant) {
    return platform::locale::local_calendar_time(std::chrono::system_clock::to_time_t(instant));
}

int two(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// "YYYY-MM-DDTHH-MM-SS.mmm+hhmm" as an instant, when it is a real date and time.
std::optional<std::chrono::system_clock::time_point> parse_stamp(std::string_view stamp) {
    using namespace std::chrono;
    const int year = two(stamp, 0) * 100 + two(stamp, 2);
    const year_month_day date{std::chrono::year(year), month(static_cast<unsigned>(two(stamp, 5))),
                              day(static_cast<unsigned>(two(stamp, 8)))};
    const int hour = two(stamp, 11), minute = two(stamp, 14), second = two(stamp, 17);
    const int millis = (stamp[20] - '0') * 100 + two(stamp, 21);
    const int offset_hours = two(stamp, 24), offset_minutes = two(stamp, 26);
    if (!date.ok() || hour > 23 || minute > 59 || second > 59 || offset_minutes > 59) return std::nullopt;
    const int sign = stamp[23] == '-' ? -1 : 1;
    const auto local = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
    return time_point_cast<system_clock::duration>(local - sign * (hours(offset_hours) + minutes(offset_minutes)));
}

std::uint64_t size_or_zero(const fs::path& path) {
    const auto info = platform::files::file_status(path.string());
    return info ? static_cast<std::uint64_t>(info->size) : 0;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

bool is_link_path(const fs::path& path) {
    const auto info = platform::files::link_status(path.string());
    return info && info->is_symlink();
}

void list_one_directory(const fs::path& directory, std::vector<ManagedLogEntry>& out) {
    if (is_link_path(directory)) return;
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) return;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return;
        std::error_code kind_error;
        const fs::file_status status = it->symlink_status(kind_error);
        if (kind_error || fs::is_directory(status) || fs::is_symlink(status)) continue;
        const std::string name = it->path().filename().string();
        auto parsed = parse_managed_log_file_name(name);
        if (!parsed) continue;
        out.push_back(ManagedLogEntry{it->path(), std::move(parsed->session_id), parsed->started_at,
                                      std::move(parsed->started_date), parsed->is_panic});
    }
}

bool remove_file(const fs::path& path, std::string& error_text) {
    auto removed = platform::files::remove_file(path.string());
    if (removed) return true;
    error_text = os_error_text(platform::error_number(removed.error()));
    return false;
}

}  // namespace

std::string local_date(std::chrono::system_clock::time_point instant) {
    const std::tm tm = local_tm(instant);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string local_file_stamp(std::chrono::system_clock::time_point instant) {
    const std::tm tm = local_tm(instant);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count() % 1000;
    const long offset = tm.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d-%02d-%02d.%03d%c%02ld%02ld", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis < 0 ? millis + 1000 : millis),
                  offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

std::optional<ParsedLogFileName> parse_managed_log_file_name(std::string_view name) {
    re2::StringPiece panic, stamp, session, sequence;
    if (!RE2::FullMatch(re2::StringPiece(name.data(), name.size()), file_name_pattern(), &panic, &stamp, &session,
                        &sequence))
        return std::nullopt;
    const auto instant = parse_stamp(std::string_view(stamp.data(), stamp.size()));
    if (!instant) return std::nullopt;
    ParsedLogFileName parsed;
    parsed.is_panic = !panic.empty();
    parsed.started_at = *instant;
    parsed.started_date = std::string(stamp.data(), 10);
    parsed.session_id = std::string(session.data(), session.size());
    if (!sequence.empty()) parsed.sequence = static_cast<std::uint32_t>(std::stoul(std::string(sequence)));
    return parsed;
}

std::optional<std::uint16_t> managed_log_sequence(std::string_view session_id, std::string_view today,
                                                  const ManagedLogEntry& entry) {
    if (entry.is_panic || entry.session_id != session_id || entry.started_date != today) return std::nullopt;
    auto parsed = parse_managed_log_file_name(entry.file_path.filename().string());
    if (!parsed || !parsed->sequence || *parsed->sequence > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*parsed->sequence);
}

fs::path log_file_name(const fs::path& directory, std::string_view session_id, std::uint16_t sequence,
                       std::chrono::system_clock::time_point now) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(sequence));
    return directory / ("ombly." + local_file_stamp(now) + "." + std::string(session_id) + "." + digits + ".log");
}

fs::path panic_log_path(const fs::path& directory, std::string_view session_id) {
    return directory / ("ombly.panic." + local_file_stamp(std::chrono::system_clock::now()) + "." +
                        std::string(session_id) + ".log");
}

Result<BufferedLogFile, std::string> open_log_for_append(const fs::path& path) {
    auto opened = BufferedLogFile::open_for_append(path);
    if (!opened) return fail("Unable to open the log file: " + os_error_text(opened.error()));
    return std::move(*opened);
}

std::vector<ManagedLogEntry> list_managed_log_files(const fs::path& directory) {
    std::vector<ManagedLogEntry> entries;
    list_one_directory(directory, entries);
    for (std::string_view module : kModuleDirectories) list_one_directory(directory / module, entries);
    return entries;
}

LogStatus enforce_daily_log_limit(const fs::path& directory, std::string_view today) {
    std::vector<ManagedLogEntry> todays;
    for (ManagedLogEntry& entry : list_managed_log_files(directory))
        if (!entry.is_panic && entry.started_date == today) todays.push_back(std::move(entry));
    if (todays.size() <= 4) return Ok{};
    std::stable_sort(todays.begin(), todays.end(),
                     [](const ManagedLogEntry& a, const ManagedLogEntry& b) { return a.started_at < b.started_at; });
    for (std::size_t i = 0; todays.size() - i > 4; ++i) {
        std::string error;
        if (!remove_file(todays[i].file_path, error)) return fail("Unable to enforce the daily log limit: " + error);
    }
    return Ok{};
}

Result<ManagedLogFile, std::string> open_managed_log_file(const fs::path& base, std::string_view session_id,
                                                          bool module_layout) {
    const fs::path working = module_layout ? base / "application" : base;
    if (is_link_path(working)) return fail(std::string("A module log directory cannot be a symbolic link"));
    if (auto error = create_private_directories(working)) return fail(os_error_text(error));
    if (auto error = create_private_directories(base))
        return fail("Unable to create the log directory: " + os_error_text(error));
    const auto now = std::chrono::system_clock::now();
    const std::string today = local_date(now);
    if (auto limited = enforce_daily_log_limit(working, today); !limited) return fail(limited.error());
    std::uint16_t highest = 0;
    bool found = false;
    for (const ManagedLogEntry& entry : list_managed_log_files(working)) {
        if (auto sequence = managed_log_sequence(session_id, today, entry)) {
            highest = std::max(highest, *sequence);
            found = true;
        }
    }
    const std::uint16_t sequence = !found ? 1 : (highest == 65535 ? 65535 : static_cast<std::uint16_t>(highest + 1));
    ManagedLogFile file;
    file.file_path = log_file_name(working, session_id, sequence, now);
    auto opened = open_log_for_append(file.file_path);
    if (!opened) return fail(opened.error());
    file.bytes_written = opened->current_length();
    file.buffered_file.emplace(std::move(*opened));
    file.base_directory = base;
    file.session_id = std::string(session_id);
    file.current_date = today;
    file.sequence_number = sequence;
    file.module_layout = module_layout;
    return file;
}

namespace {

LogStatus rotate(ManagedLogFile& file) {
    if (file.buffered_file) {
        const int error = file.buffered_file->flush();
        if (error != 0) {
            file.buffered_file.reset();
            return fail(os_error_text(error));
        }
        file.buffered_file.reset();
    }
    const auto now = std::chrono::system_clock::now();
    const std::string date = local_date(now);
    if (date == file.current_date) {
        if (file.sequence_number != 65535) ++file.sequence_number;
    } else {
        file.sequence_number = 1;
    }
    file.current_date = date;
    const fs::path directory = file.module_layout ? file.base_directory / "application" : file.base_directory;
    if (auto limited = enforce_daily_log_limit(directory, date); !limited) return limited;
    file.file_path = log_file_name(directory, file.session_id, file.sequence_number, now);
    auto opened = open_log_for_append(file.file_path);
    if (!opened) return fail(opened.error());
    file.buffered_file.emplace(std::move(*opened));
    file.bytes_written = 0;
    return Ok{};
}

}  // namespace

LogStatus write_managed_log(ManagedLogFile& file, std::string_view bytes, bool flush) {
    const std::string today = local_date(std::chrono::system_clock::now());
    if (today != file.current_date || saturating_add(file.bytes_written, bytes.size()) > kMaxLogFileBytes) {
        if (auto rotated = rotate(file); !rotated) return rotated;
    }
    if (!file.buffered_file) return fail(std::string("Log file is closed"));
    if (const int error = file.buffered_file->write(bytes))
        return fail("Unable to write the log file: " + os_error_text(error));
    file.bytes_written = saturating_add(file.bytes_written, bytes.size());
    if (flush) {
        if (const int error = file.buffered_file->flush())
            return fail("Unable to flush the log file: " + os_error_text(error));
    }
    return Ok{};
}

LogStatus write_module_log(ManagedLogFile& main, std::string_view bytes, std::string_view module, bool flush) {
    if (module == "application" || !main.module_layout) return write_managed_log(main, bytes, flush);
    auto it = main.module_files.find(module);
    if (it == main.module_files.end()) {
        auto opened = open_managed_log_file(main.base_directory / module, main.session_id, false);
        if (!opened) return fail(opened.error());
        it = main.module_files.emplace(std::string(module), std::make_unique<ManagedLogFile>(std::move(*opened))).first;
    }
    if (auto written = write_managed_log(*it->second, bytes, flush); !written) return written;
    main.bytes_since_retention_check = saturating_add(main.bytes_since_retention_check, bytes.size());
    if (main.bytes_since_retention_check >= kRetentionCheckBytes) {
        main.bytes_since_retention_check = 0;
        return enforce_log_retention(main);
    }
    return Ok{};
}

LogStatus enforce_log_retention(ManagedLogFile& main) {
    std::vector<ManagedLogEntry> entries = list_managed_log_files(main.base_directory);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ManagedLogEntry& a, const ManagedLogEntry& b) { return a.started_at < b.started_at; });
    const fs::path performance = main.base_directory / "performance";
    std::uint64_t total = 0, performance_total = 0;
    for (const ManagedLogEntry& entry : entries) {
        const std::uint64_t size = size_or_zero(entry.file_path);
        total = saturating_add(total, size);
        if (entry.file_path.parent_path() == performance) performance_total = saturating_add(performance_total, size);
    }
    std::vector<fs::path> protected_paths{main.file_path};
    for (const auto& [name, module] : main.module_files) protected_paths.push_back(module->file_path);
    const auto now = std::chrono::system_clock::now();
    for (const ManagedLogEntry& entry : entries) {
        if (std::find(protected_paths.begin(), protected_paths.end(), entry.file_path) != protected_paths.end()) continue;
        const bool in_performance = entry.file_path.parent_path() == performance;
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - entry.started_at).count();
        const bool remove = age > kExpiredAgeSeconds || total > kRetentionTotalBytes ||
                            (in_performance && performance_total > kRetentionPerformanceBytes);
        if (!remove) continue;
        const std::uint64_t size = size_or_zero(entry.file_path);
        std::string error;
        if (!remove_file(entry.file_path, error)) return fail(error);
        total = total > size ? total - size : 0;
        if (in_performance) performance_total = performance_total > size ? performance_total - size : 0;
    }
    return Ok{};
}

Result<LogCleanupResult, std::string> delete_managed_log_files(const fs::path& directory) {
    LogCleanupResult result;
    for (const ManagedLogEntry& entry : list_managed_log_files(directory)) {
        const std::uint64_t size = size_or_zero(entry.file_path);
        std::string error;
        if (!remove_file(entry.file_path, error))
            return fail("Unable to delete " + entry.file_path.string() + ": " + error);
        ++result.deleted_files;
        result.freed_bytes = saturating_add(result.freed_bytes, size);
    }
    return result;
}

LogStatus flush_managed_log_file(ManagedLogFile& file) {
    for (auto& [name, module] : file.module_files)
        if (auto flushed = flush_managed_log_file(*module); !flushed) return flushed;
    if (file.buffered_file) {
        if (const int error = file.buffered_file->flush())
            return fail("Unable to flush the log file: " + os_error_text(error));
    }
    return Ok{};
}

LogStatus close_managed_log_file(ManagedLogFile& file) {
    for (auto& [name, module] : file.module_files)
        if (auto closed = close_managed_log_file(*module); !closed) return closed;
    file.module_files.clear();
    if (!file.buffered_file) return Ok{};
    const int error = file.buffered_file->flush();
    file.buffered_file.reset();
    if (error != 0) return fail("Unable to flush the log file: " + os_error_text(error));
    return Ok{};
}

}  // namespace ombly::logging

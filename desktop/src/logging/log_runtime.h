// The shared logging state of one process: the writer queue with its counters and pending
// requests, the session's main log file, the directory and diagnostic settings, the panic log
// path and the writer's wake counter; the handle that owns it and the writer thread.
//
// Lock order: current_log, then directory_settings (writer side), then panic_file_path.
// writer_queue is never held together with another lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <variant>

#include "logging/log_files.h"
#include "logging/log_record.h"
#include "logging/log_settings.h"
#include "logging/reply_channel.h"

namespace ombly::logging {

enum class LogRequestState : std::uint8_t { Queued = 0, Running = 1, Cancelled = 2, Done = 3 };
using SharedRequestState = std::shared_ptr<std::atomic<LogRequestState>>;

struct SwitchDirectoryRequest {
    ManagedLogFile new_file;
    std::filesystem::path previous_directory;
    std::optional<std::filesystem::path> configured_dir;
    std::optional<std::string> fallback_reason;
    SharedRequestState state;
    ReplySender<Status<std::string>> reply;
};

struct ClearLogsRequest {
    SharedRequestState state;
    ReplySender<Result<LogCleanupResult, std::string>> reply;
};

struct FlushRequest {
    ReplySender<Ok> reply;
};

struct StopRequest {
    ReplySender<Ok> reply;
};

using LogWriterRequest = std::variant<SwitchDirectoryRequest, ClearLogsRequest, FlushRequest, StopRequest>;

struct QueuedRecord {
    AppLogRecord record;
    std::uint64_t repeat_count = 0;
};

struct PendingRequest {
    LogWriterRequest request;
    std::uint64_t queue_position = 0;
};

struct LogWriterQueue {
    std::deque<QueuedRecord> queued_records;
    std::deque<PendingRequest> pending_requests;
    std::uint64_t dropped_debug = 0;
    std::uint64_t dropped_info = 0;
    std::uint64_t dropped_warn_error = 0;
    std::uint64_t unreported_write_failures = 0;
    std::uint64_t dropped_events = 0;
    std::uint64_t write_failures = 0;
    bool stopped = false;
};

// Sends "ombly-log-runtime-fallback" with the snapshot to every webview; absent in tests and
// before the application exists.
using FallbackEventSink = std::function<void(const LogSettingsSnapshot&)>;

struct LogRuntime {
    FallbackEventSink app_events;
    ProfilePathPatterns profile;

    std::mutex queue_mutex;
    std::condition_variable queue_wake;  // the writer's wait on wake_counter
    LogWriterQueue writer_queue;

    std::mutex log_mutex;
    ManagedLogFile current_log;

    mutable std::shared_mutex settings_mutex;
    LogDirectorySettings directory_settings;

    mutable std::shared_mutex panic_mutex;
    std::filesystem::path panic_file_path;

    std::atomic<std::uint32_t> wake_counter{0};
    std::atomic<bool> writer_running{false};
};

// The writer thread, joined by its owner: on destruction it asks the writer to stop (when it
// has not already) and waits for it.
class LogWriterThread {
public:
    LogWriterThread() = default;
    LogWriterThread(std::shared_ptr<LogRuntime> runtime, std::thread thread)
        : runtime_(std::move(runtime)), thread_(std::move(thread)) {}
    LogWriterThread(LogWriterThread&&) noexcept = default;
    LogWriterThread& operator=(LogWriterThread&&) = delete;
    ~LogWriterThread();

private:
    std::shared_ptr<LogRuntime> runtime_;
    std::thread thread_;
};

struct LoggingHandle {
    std::filesystem::path settings_path;
    std::string session_id;
    std::optional<std::string> unavailable_reason;
    std::shared_ptr<LogRuntime> runtime;
    std::mutex previous_custom_mutex;
    std::optional<std::filesystem::path> previous_custom_dir;
    std::mutex config_update_lock;
    std::optional<LogWriterThread> writer;  // last: stopped and joined before the rest goes
};

LogSettingsSnapshot settings_snapshot(LogRuntime& runtime);
std::filesystem::path current_log_directory(const LoggingHandle& handle);

// Set on the writer thread, so that a crash there never waits for current_log.
bool is_log_writer_thread();
void mark_log_writer_thread();

}  // namespace ombly::logging

// The one log writer thread "ombly-log-writer": it takes queued records in order and writes
// them as lines, reports drops, failed writes and repeats, carries out directory switches,
// clearings, flushes and the stop, flushes when idle, and moves the session into the default
// folder when the effective one can no longer be written.
#pragma once

#include <string>

#include "logging/log_runtime.h"

namespace ombly::logging {

inline constexpr auto kRequestWait = std::chrono::seconds(10);

// The thread body; returns after the stop request.
void run_log_writer(std::shared_ptr<LogRuntime> runtime, std::string session_id);
// Starts the named writer thread; an error text when it cannot start.
Result<LogWriterThread, std::string> start_log_writer(const std::shared_ptr<LogRuntime>& runtime,
                                                      const std::string& session_id);

Status<std::string> send_writer_request(LogRuntime& runtime, LogWriterRequest request);
Status<std::string> request_directory_switch(const LoggingHandle& handle, ManagedLogFile new_file,
                                             std::optional<std::filesystem::path> configured_dir);
Result<LogCleanupResult, std::string> request_clear_logs(const LoggingHandle& handle);
// Flush and wait for the acknowledgement at most 10 seconds; false when none came.
bool request_flush(LogRuntime& runtime);
// Stop and wait at most 10 seconds; every failure is ignored.
void request_stop(LogRuntime& runtime);

void write_record_line(LogRuntime& runtime, const AppLogRecord& record, const std::string& session_id, bool flush);
bool fall_back_to_default_directory(LogRuntime& runtime, const std::string& session_id,
                                    const std::string* failed_line);
void flush_log_files(LogRuntime& runtime, const std::string& session_id);

}  // namespace ombly::logging

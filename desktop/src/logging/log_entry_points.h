// How every part of the program writes to the application log: the DEBUG switch, record
// building on the caller's thread, the hand-off to the writer queue with repeat collapsing,
// per-level limits, eviction and drop counting, standard error while file logging is
// unavailable, and the crash record. Writers never wait for disk I/O and never see an error.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"
#include "logging/log_runtime.h"

namespace ombly::logging {

inline constexpr std::size_t kQueueLimitDebugInfo = 6000;
inline constexpr std::size_t kQueueLimitWarnError = 8000;

AppLogLevel level_from_text(std::string_view text);

void write_log_record(const LoggingHandle& handle, std::string_view level, std::string_view scope,
                      std::string_view message, const json::Value* fields);
void write_record(const LoggingHandle& handle, AppLogLevel level, std::string_view scope, std::string_view message,
                  const LogFields& fields = {});
void enqueue_record(LogRuntime& runtime, AppLogRecord record);
// Queue mutex held by the caller.
bool evict_queued_record(LogWriterQueue& queue, AppLogLevel level);

// The crash record: straight into the session file (when its lock is free and this is not the
// writer thread) and into the panic log file; never queued.
void write_panic_record(const LoggingHandle& handle, std::string_view message, const LogFields& fields);

// Chains a terminate handler that records the crash through the handle (held weakly) before
// the previous handler runs. The latest started handle is the one recorded to.
void install_crash_hook(const std::shared_ptr<LoggingHandle>& handle);

// Routes the records of the libraries below the application (document layer, watchers) into
// this log; the handle is held weakly, so a finished log falls silent instead of living on.
void install_library_log_sink(const std::shared_ptr<LoggingHandle>& handle);

}  // namespace ombly::logging

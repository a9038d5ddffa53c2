#include "logging/log_runtime.h"

#include "logging/log_writer.h"

namespace ombly::logging {

namespace {
thread_local bool writer_thread_flag = false;
}

bool is_log_writer_thread() { return writer_thread_flag; }
void mark_log_writer_thread() { writer_thread_flag = true; }

LogWriterThread::~LogWriterThread() {
    if (!thread_.joinable()) return;
    if (runtime_) {
        auto [sender, receiver] = make_reply_channel<Ok>();
        // Refused when the writer already stopped; it then ends by itself.
        (void)send_writer_request(*runtime_, StopRequest{std::move(sender)});
    }
    thread_.join();
}

LogSettingsSnapshot settings_snapshot(LogRuntime& runtime) {
    LogSettingsSnapshot snapshot;
    {
        std::shared_lock lock(runtime.settings_mutex);
        snapshot = snapshot_of(runtime.directory_settings);
    }
    std::lock_guard lock(runtime.queue_mutex);
    snapshot.dropped_events = runtime.writer_queue.dropped_events;
    snapshot.write_failures = runtime.writer_queue.write_failures;
    return snapshot;
}

std::filesystem::path current_log_directory(const LoggingHandle& handle) {
    std::shared_lock lock(handle.runtime->settings_mutex);
    return handle.runtime->directory_settings.effective_dir;
}

}  // namespace ombly::logging

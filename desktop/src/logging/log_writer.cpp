#include "logging/log_writer.h"

#include <system_error>

#include "diagnostics/channel.h"
#include "platform/system/threads.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

struct TakenRecord {
    QueuedRecord queued;
    std::uint64_t dropped_debug = 0, dropped_info = 0, dropped_warn_error = 0, write_failures = 0;
};

using Work = std::variant<std::monostate, TakenRecord, LogWriterRequest>;

bool choose(LogWriterQueue& queue, Work& work) {
    if (!queue.pending_requests.empty() && queue.pending_requests.front().queue_position == 0) {
        work = std::move(queue.pending_requests.front().request);
        queue.pending_requests.pop_front();
        return true;
    }
    if (!queue.queued_records.empty()) {
        TakenRecord taken{std::move(queue.queued_records.front())};
        queue.queued_records.pop_front();
        for (PendingRequest& pending : queue.pending_requests)
            if (pending.queue_position > 0) --pending.queue_position;
        taken.dropped_debug = std::exchange(queue.dropped_debug, 0);
        taken.dropped_info = std::exchange(queue.dropped_info, 0);
        taken.dropped_warn_error = std::exchange(queue.dropped_warn_error, 0);
        taken.write_failures = std::exchange(queue.unreported_write_failures, 0);
        work = std::move(taken);
        return true;
    }
    return false;
}

AppLogRecord writer_record(LogRuntime& runtime, AppLogLevel level, std::string_view scope, std::string_view message,
                           const LogFields& fields) {
    return build_log_record(level, scope, message, fields, runtime.profile);
}

bool is_loud(AppLogLevel level) { return level >= AppLogLevel::Warn; }

void write_taken(LogRuntime& runtime, const std::string& session, TakenRecord& taken) {
    if (taken.dropped_debug + taken.dropped_info + taken.dropped_warn_error != 0) {
        write_record_line(runtime,
                          writer_record(runtime, AppLogLevel::Warn, "log.writer", "log lines dropped",
                                        {{"debug", std::to_string(taken.dropped_debug)},
                                         {"info", std::to_string(taken.dropped_info)},
                                         {"warn_error", std::to_string(taken.dropped_warn_error)}}),
                          session, true);
    }
    if (taken.write_failures != 0) {
        write_record_line(runtime,
                          writer_record(runtime, AppLogLevel::Warn, "log.writer", "write failures recovered",
                                        {{"write_failures", std::to_string(taken.write_failures)}}),
                          session, true);
    }
    const AppLogRecord& record = taken.queued.record;
    write_record_line(runtime, record, session, is_loud(record.level));
    if (taken.queued.repeat_count != 0) {
        write_record_line(runtime,
                          writer_record(runtime, record.level, "log.writer", "last message repeated",
                                        {{"count", std::to_string(taken.queued.repeat_count)}}),
                          session, is_loud(record.level));
    }
}

void handle_switch(LogRuntime& runtime, const std::string& session, SwitchDirectoryRequest& request) {
    LogRequestState expected = LogRequestState::Queued;
    if (!request.state->compare_exchange_strong(expected, LogRequestState::Running)) {
        discard_managed_log_file(std::move(request.new_file), std::nullopt);
        request.reply.send(fail(std::string("Log directory switch was cancelled")));
        return;
    }
    ManagedLogFile old;
    {
        std::lock_guard log_lock(runtime.log_mutex);
        const fs::path new_base = request.new_file.base_directory;
        (void)write_managed_log(runtime.current_log,
                                format_log_line(writer_record(runtime, AppLogLevel::Info, "log.writer",
                                                              "switching log directory",
                                                              {{"effective_dir", new_base.string()}}),
                                                session),
                                true);
        old = std::exchange(runtime.current_log, std::move(request.new_file));
        (void)write_managed_log(runtime.current_log,
                                format_log_line(writer_record(runtime, AppLogLevel::Info, "log.writer",
                                                              "log directory switched; session continues",
                                                              {{"previous_directory", request.previous_directory.string()}}),
                                                session),
                                true);
        std::unique_lock settings_lock(runtime.settings_mutex);
        runtime.directory_settings.configured_dir = request.configured_dir;
        runtime.directory_settings.effective_dir = new_base;
        runtime.directory_settings.current_file = runtime.current_log.file_path;
        runtime.directory_settings.fallback_reason = request.fallback_reason;
        std::unique_lock panic_lock(runtime.panic_mutex);
        runtime.panic_file_path = panic_log_path(new_base, session);
    }
    request.state->store(LogRequestState::Done);
    request.reply.send(Ok{});
    (void)close_managed_log_file(old);
}

void handle_clear(LogRuntime& runtime, const std::string& session, ClearLogsRequest& request) {
    LogRequestState expected = LogRequestState::Queued;
    if (!request.state->compare_exchange_strong(expected, LogRequestState::Running)) {
        request.reply.send(fail(std::string("Log clearing was cancelled")));
        return;
    }
    Result<LogCleanupResult, std::string> outcome = fail(std::string());
    {
        std::lock_guard log_lock(runtime.log_mutex);
        outcome = [&]() -> Result<LogCleanupResult, std::string> {
            if (auto closed = close_managed_log_file(runtime.current_log); !closed) return fail(closed.error());
            const fs::path base = runtime.current_log.base_directory;
            auto deleted = delete_managed_log_files(base);
            if (!deleted) return fail(deleted.error());
            auto opened = open_managed_log_file(base, session, true);
            if (!opened) return fail(opened.error());
            runtime.current_log = std::move(*opened);
            const std::string line = format_log_line(
                writer_record(runtime, AppLogLevel::Info, "log.cleared", "logs cleared",
                              {{"deleted_files", std::to_string(deleted->deleted_files)},
                               {"freed_bytes", std::to_string(deleted->freed_bytes)}}),
                session);
            if (auto written = write_managed_log(runtime.current_log, line, true); !written) return fail(written.error());
            std::unique_lock settings_lock(runtime.settings_mutex);
            runtime.directory_settings.current_file = runtime.current_log.file_path;
            return *deleted;
        }();
    }
    request.state->store(LogRequestState::Done);
    request.reply.send(std::move(outcome));
}

void handle_stop(LogRuntime& runtime, StopRequest& request) {
    {
        std::lock_guard log_lock(runtime.log_mutex);
        (void)close_managed_log_file(runtime.current_log);
    }
    runtime.writer_running.store(false);
    {
        std::lock_guard lock(runtime.queue_mutex);
        runtime.writer_queue.stopped = true;
    }
    request.reply.send(Ok{});
}

// One request; true when it was the stop.
bool handle_request(LogRuntime& runtime, const std::string& session, LogWriterRequest& request) {
    if (auto* switching = std::get_if<SwitchDirectoryRequest>(&request)) {
        handle_switch(runtime, session, *switching);
    } else if (auto* clearing = std::get_if<ClearLogsRequest>(&request)) {
        handle_clear(runtime, session, *clearing);
    } else if (auto* flushing = std::get_if<FlushRequest>(&request)) {
        flush_log_files(runtime, session);
        flushing->reply.send(Ok{});
    } else if (auto* stopping = std::get_if<StopRequest>(&request)) {
        handle_stop(runtime, *stopping);
        return true;
    }
    return false;
}

std::string module_of_line(const std::string& line) {
    const std::size_t start = line.find("[scope=");
    if (start == std::string::npos) return "application";
    const std::size_t end = line.find(']', start + 7);
    if (end == std::string::npos) return "application";
    return std::string(diagnostics::channel::category_of(std::string_view(line).substr(start + 7, end - start - 7)));
}

template <typename T>
Result<T, std::string> wait_for_answer(ReplyReceiver<Result<T, std::string>>& receiver,
                                       const SharedRequestState& state, const std::string& label) {
    const auto deadline = std::chrono::steady_clock::now() + kRequestWait;
    switch (receiver.wait(deadline)) {
        case ReplyWait::Answered: return receiver.take();
        case ReplyWait::Closed: return fail("Log writer stopped while " + label);
        case ReplyWait::TimedOut: break;
    }
    LogRequestState expected = LogRequestState::Queued;
    if (state->compare_exchange_strong(expected, LogRequestState::Cancelled)) return fail("Timed out while " + label);
    if (expected == LogRequestState::Running || expected == LogRequestState::Done) {
        if (receiver.wait(std::nullopt) == ReplyWait::Answered) return receiver.take();
        return fail("Log writer stopped while " + label);
    }
    return fail("Timed out while " + label);
}

}  // namespace

void write_record_line(LogRuntime& runtime, const AppLogRecord& record, const std::string& session_id, bool flush) {
    const std::string line = format_log_line(record, session_id);
    const std::string_view module = diagnostics::channel::category_of(record.scope);
    {
        std::lock_guard log_lock(runtime.log_mutex);
        const fs::path before = runtime.current_log.file_path;
        if (write_module_log(runtime.current_log, line, module, flush)) {
            if (runtime.current_log.file_path != before) {
                std::unique_lock settings_lock(runtime.settings_mutex);
                runtime.directory_settings.current_file = runtime.current_log.file_path;
            }
            return;
        }
    }
    if (fall_back_to_default_directory(runtime, session_id, &line)) return;
    std::lock_guard lock(runtime.queue_mutex);
    LogWriterQueue& queue = runtime.writer_queue;
    if (queue.unreported_write_failures != UINT64_MAX) ++queue.unreported_write_failures;
    if (queue.write_failures != UINT64_MAX) ++queue.write_failures;
}

bool fall_back_to_default_directory(LogRuntime& runtime, const std::string& session_id,
                                    const std::string* failed_line) {
    fs::path default_dir, effective_dir;
    std::optional<fs::path> configured;
    {
        std::shared_lock lock(runtime.settings_mutex);
        if (runtime.directory_settings.effective_dir == runtime.directory_settings.default_dir) return false;
        default_dir = runtime.directory_settings.default_dir;
        effective_dir = runtime.directory_settings.effective_dir;
        configured = runtime.directory_settings.configured_dir;
    }
    auto opened = open_managed_log_file(default_dir, session_id, true);
    if (!opened) return false;
    ManagedLogFile fresh = std::move(*opened);
    const std::string notice = format_log_line(
        writer_record(runtime, AppLogLevel::Warn, "log.writer", "fallback_to_default",
                      {{"configured_dir", effective_dir.string()},
                       {"effective_dir", default_dir.string()},
                       {"reason", "not_writable"}}),
        session_id);
    if (!write_managed_log(fresh, notice, true)) return false;
    if (failed_line && !write_module_log(fresh, *failed_line, module_of_line(*failed_line), true)) return false;
    {
        std::lock_guard log_lock(runtime.log_mutex);
        ManagedLogFile old = std::exchange(runtime.current_log, std::move(fresh));
        (void)close_managed_log_file(old);
    }
    LogSettingsSnapshot snapshot;
    {
        std::unique_lock lock(runtime.settings_mutex);
        runtime.directory_settings.effective_dir = default_dir;
        runtime.directory_settings.current_file = runtime.current_log.file_path;
        runtime.directory_settings.fallback_reason = "not_writable";
        runtime.directory_settings.configured_dir = configured;
        snapshot = snapshot_of(runtime.directory_settings);
    }
    {
        std::unique_lock lock(runtime.panic_mutex);
        runtime.panic_file_path = panic_log_path(default_dir, session_id);
    }
    if (runtime.app_events) runtime.app_events(snapshot);
    return true;
}

void flush_log_files(LogRuntime& runtime, const std::string& session_id) {
    {
        std::lock_guard log_lock(runtime.log_mutex);
        if (flush_managed_log_file(runtime.current_log)) return;
    }
    (void)fall_back_to_default_directory(runtime, session_id, nullptr);
}

void run_log_writer(std::shared_ptr<LogRuntime> runtime, std::string session_id) {
    mark_log_writer_thread();
    for (;;) {
        Work work;
        {
            std::unique_lock lock(runtime->queue_mutex);
            if (!choose(runtime->writer_queue, work)) {
                if (runtime->writer_queue.stopped) break;
                const std::uint32_t seen = runtime->wake_counter.load();
                runtime->queue_wake.wait_for(lock, std::chrono::milliseconds(1000),
                                             [&] { return runtime->wake_counter.load() != seen; });
                if (!choose(runtime->writer_queue, work) && runtime->writer_queue.stopped) break;
            }
        }
        if (auto* taken = std::get_if<TakenRecord>(&work)) {
            write_taken(*runtime, session_id, *taken);
        } else if (auto* request = std::get_if<LogWriterRequest>(&work)) {
            if (handle_request(*runtime, session_id, *request)) break;
        } else {
            flush_log_files(*runtime, session_id);
        }
    }
    runtime->writer_running.store(false);
}

Result<LogWriterThread, std::string> start_log_writer(const std::shared_ptr<LogRuntime>& runtime,
                                                      const std::string& session_id) {
    try {
        std::thread thread([runtime, session_id] {
            // Linux allows 15 characters: "ombly-log-write".
            platform::system::name_current_thread("ombly-log-write");
            run_log_writer(runtime, session_id);
        });
        return LogWriterThread(runtime, std::move(thread));
    } catch (const std::system_error& error) {
        return fail("Unable to start the application log writer: " + os_error_text(error.code()));
    }
}

Status<std::string> send_writer_request(LogRuntime& runtime, LogWriterRequest request) {
    std::lock_guard lock(runtime.queue_mutex);
    LogWriterQueue& queue = runtime.writer_queue;
    if (queue.stopped) return fail(std::string("Log writer has stopped"));
    queue.pending_requests.push_back(PendingRequest{std::move(request), queue.queued_records.size()});
    runtime.wake_counter.fetch_add(1, std::memory_order_relaxed);
    runtime.queue_wake.notify_one();
    return Ok{};
}

Status<std::string> request_directory_switch(const LoggingHandle& handle, ManagedLogFile new_file,
                                             std::optional<fs::path> configured_dir) {
    auto [sender, receiver] = make_reply_channel<Status<std::string>>();
    auto state = std::make_shared<std::atomic<LogRequestState>>(LogRequestState::Queued);
    SwitchDirectoryRequest request{std::move(new_file), current_log_directory(handle), std::move(configured_dir),
                                   std::nullopt, state, std::move(sender)};
    if (auto sent = send_writer_request(*handle.runtime, std::move(request)); !sent) return sent;
    return wait_for_answer<Ok>(receiver, state, "switching the log writer");
}

Result<LogCleanupResult, std::string> request_clear_logs(const LoggingHandle& handle) {
    if (handle.unavailable_reason) return fail("Application file logging is unavailable: " + *handle.unavailable_reason);
    auto [sender, receiver] = make_reply_channel<Result<LogCleanupResult, std::string>>();
    auto state = std::make_shared<std::atomic<LogRequestState>>(LogRequestState::Queued);
    if (auto sent = send_writer_request(*handle.runtime, ClearLogsRequest{state, std::move(sender)}); !sent)
        return fail(sent.error());
    return wait_for_answer<LogCleanupResult>(receiver, state, "clearing logs");
}

bool request_flush(LogRuntime& runtime) {
    auto [sender, receiver] = make_reply_channel<Ok>();
    if (!send_writer_request(runtime, FlushRequest{std::move(sender)})) return false;
    return receiver.wait(std::chrono::steady_clock::now() + kRequestWait) == ReplyWait::Answered;
}

void request_stop(LogRuntime& runtime) {
    auto [sender, receiver] = make_reply_channel<Ok>();
    if (!send_writer_request(runtime, StopRequest{std::move(sender)})) return;
    (void)receiver.wait(std::chrono::steady_clock::now() + kRequestWait);
}

}  // namespace ombly::logging

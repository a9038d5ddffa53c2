#include "logging/log_entry_points.h"

#include <cstdio>
#include <exception>
#include <typeinfo>

#include "base/text/ascii_case.h"
#include "diagnostics/channel.h"
#include "platform/log/log_sink.h"

namespace ombly::logging {

namespace {

std::size_t limit_of(AppLogLevel level) {
    return level <= AppLogLevel::Info ? kQueueLimitDebugInfo : kQueueLimitWarnError;
}

std::uint64_t saturating_increment(std::uint64_t value) { return value == UINT64_MAX ? value : value + 1; }

void count_drop(LogWriterQueue& queue, AppLogLevel level) {
    queue.dropped_events = saturating_increment(queue.dropped_events);
    switch (level) {
        case AppLogLevel::Debug: queue.dropped_debug = saturating_increment(queue.dropped_debug); break;
        case AppLogLevel::Info: queue.dropped_info = saturating_increment(queue.dropped_info); break;
        default: queue.dropped_warn_error = saturating_increment(queue.dropped_warn_error); break;
    }
}

bool passes_diagnostic_filter(const LogRuntime& runtime, AppLogLevel level, std::string_view scope) {
    if (level != AppLogLevel::Debug) return true;
    std::shared_lock lock(runtime.settings_mutex);
    const LogDirectorySettings& settings = runtime.directory_settings;
    if (!diagnostic_logging_on(settings)) return false;
    return !settings.diagnostic_category || *settings.diagnostic_category == diagnostics::channel::category_of(scope);
}

bool to_lower_equals(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text::ascii_lower(text[i]) != lower[i]) return false;
    }
    return true;
}

}  // namespace

AppLogLevel level_from_text(std::string_view text) {
    if (to_lower_equals(text, "debug") || to_lower_equals(text, "trace")) return AppLogLevel::Debug;
    if (to_lower_equals(text, "warn") || to_lower_equals(text, "warning")) return AppLogLevel::Warn;
    if (to_lower_equals(text, "error") || to_lower_equals(text, "fatal")) return AppLogLevel::Error;
    return AppLogLevel::Info;
}

void write_log_record(const LoggingHandle& handle, std::string_view level, std::string_view scope,
                      std::string_view message, const json::Value* fields) {
    LogFields map;
    if (fields != nullptr) {
        if (const json::Object* object = fields->if_object()) {
            for (const auto& member : *object)
                map.insert_or_assign(to_snake_case(member.key), render_field_value(member.value));
        }
    }
    write_record(handle, level_from_text(level), scope, message, map);
}

void write_record(const LoggingHandle& handle, AppLogLevel level, std::string_view scope, std::string_view message,
                  const LogFields& fields) {
    LogRuntime& runtime = *handle.runtime;
    if (!passes_diagnostic_filter(runtime, level, scope)) return;
    AppLogRecord record = build_log_record(level, scope, message, fields, runtime.profile);
    if (!handle.unavailable_reason) {
        enqueue_record(runtime, std::move(record));
        return;
    }
    const std::string reason = redact_absolute_paths(redact_log_text(runtime.profile, *handle.unavailable_reason));
    const std::string text = "[logging unavailable: " + reason + "] " + format_log_line(record, handle.session_id);
    (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

bool evict_queued_record(LogWriterQueue& queue, AppLogLevel level) {
    auto& records = queue.queued_records;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (records[index].record.level != level) continue;
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
        for (PendingRequest& pending : queue.pending_requests)
            if (pending.queue_position > index) --pending.queue_position;
        count_drop(queue, level);
        return true;
    }
    return false;
}

void enqueue_record(LogRuntime& runtime, AppLogRecord record) {
    std::lock_guard lock(runtime.queue_mutex);
    LogWriterQueue& queue = runtime.writer_queue;
    if (queue.stopped) return;
    auto& records = queue.queued_records;
    if (!records.empty() &&
        (queue.pending_requests.empty() || queue.pending_requests.back().queue_position < records.size()) &&
        records.back().record.repeat_key == record.repeat_key) {
        QueuedRecord& newest = records.back();
        newest.repeat_count = saturating_increment(newest.repeat_count);
        newest.record.fields.insert_or_assign("first_timestamp", rfc3339_utc(newest.record.timestamp));
        newest.record.fields.insert_or_assign("last_timestamp", rfc3339_utc(record.timestamp));
        return;
    }
    if (records.size() >= limit_of(record.level)) {
        bool evicted = false;
        switch (record.level) {
            case AppLogLevel::Debug: break;
            case AppLogLevel::Info: evicted = evict_queued_record(queue, AppLogLevel::Debug) ||
                                              evict_queued_record(queue, AppLogLevel::Info); break;
            case AppLogLevel::Warn: evicted = evict_queued_record(queue, AppLogLevel::Debug) ||
                                              evict_queued_record(queue, AppLogLevel::Info); break;
            case AppLogLevel::Error: evicted = evict_queued_record(queue, AppLogLevel::Debug) ||
                                               evict_queued_record(queue, AppLogLevel::Info) ||
                                               evict_queued_record(queue, AppLogLevel::Warn); break;
        }
        if (!evicted) {
            count_drop(queue, record.level);
            return;
        }
    }
    records.push_back(QueuedRecord{std::move(record), 0});
    runtime.wake_counter.fetch_add(1, std::memory_order_relaxed);
    runtime.queue_wake.notify_one();
}

void write_panic_record(const LoggingHandle& handle, std::string_view message, const LogFields& fields) {
    LogRuntime& runtime = *handle.runtime;
    const AppLogRecord record = build_log_record(AppLogLevel::Error, "runtime.crash.panic", message, fields, runtime.profile);
    const std::string line = format_log_line(record, handle.session_id);
    if (!is_log_writer_thread() && runtime.writer_running.load()) {
        std::unique_lock lock(runtime.log_mutex, std::try_to_lock);
        if (lock.owns_lock()) (void)write_managed_log(runtime.current_log, line, true);
    }
    std::filesystem::path panic_path;
    {
        std::shared_lock lock(runtime.panic_mutex);
        panic_path = runtime.panic_file_path;
    }
    if (!panic_path.empty()) (void)append_whole_file(panic_path, line);
}

namespace {

struct CrashHookSlot {
    std::mutex mutex;
    std::weak_ptr<LoggingHandle> handle;
    std::terminate_handler previous = nullptr;
};

CrashHookSlot& crash_hook_slot() {
    static CrashHookSlot slot;
    return slot;
}

thread_local bool in_crash_hook = false;

[[noreturn]] void on_terminate() {
    CrashHookSlot& slot = crash_hook_slot();
    std::shared_ptr<LoggingHandle> handle;
    std::terminate_handler previous = nullptr;
    {
        std::lock_guard lock(slot.mutex);
        handle = slot.handle.lock();
        previous = slot.previous;
    }
    if (handle && !in_crash_hook) {
        in_crash_hook = true;
        std::string message = "the program ended on an unrecoverable failure";
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                message = error.what();
            } catch (...) {
                message = "the program ended on an exception without a message";
            }
        }
        write_panic_record(*handle, message, {});
        in_crash_hook = false;
    }
    handle.reset();
    if (previous) previous();
    std::abort();
}

AppLogLevel app_level(platform::log::Level level) {
    switch (level) {
        case platform::log::Level::Debug: return AppLogLevel::Debug;
        case platform::log::Level::Info: return AppLogLevel::Info;
        case platform::log::Level::Warn: return AppLogLevel::Warn;
        case platform::log::Level::Error: return AppLogLevel::Error;
    }
    return AppLogLevel::Info;
}

}  // namespace

void install_crash_hook(const std::shared_ptr<LoggingHandle>& handle) {
    CrashHookSlot& slot = crash_hook_slot();
    std::lock_guard lock(slot.mutex);
    slot.handle = handle;
    static std::once_flag installed;
    std::call_once(installed, [&] { slot.previous = std::set_terminate(&on_terminate); });
}

void install_library_log_sink(const std::shared_ptr<LoggingHandle>& handle) {
    std::weak_ptr<LoggingHandle> weak = handle;
    platform::log::set_sink([weak](platform::log::Level level, std::string_view target, std::string_view message) {
        if (auto live = weak.lock()) write_record(*live, app_level(level), target, message);
    });
}

}  // namespace ombly::logging

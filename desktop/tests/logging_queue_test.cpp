#include <gtest/gtest.h>

#include "logging/log_entry_points.h"

namespace ombly::logging {
namespace {

AppLogRecord record(AppLogLevel level, std::string message) {
    return build_log_record(level, "queue.test", message, {}, {});
}

TEST(LogQueue, ConsecutiveRepeatsCollapseIntoOneRecord) {
    LogRuntime runtime;
    enqueue_record(runtime, record(AppLogLevel::Info, "same"));
    enqueue_record(runtime, record(AppLogLevel::Info, "same"));
    enqueue_record(runtime, record(AppLogLevel::Info, "same"));
    const auto& queued = runtime.writer_queue.queued_records;
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front().repeat_count, 2u);
    EXPECT_TRUE(queued.front().record.fields.contains("first_timestamp"));
    EXPECT_TRUE(queued.front().record.fields.at("last_timestamp").ends_with("+00:00"));
    EXPECT_EQ(runtime.wake_counter.load(), 1u);
}

TEST(LogQueue, ARequestBetweenRepeatsKeepsThemApart) {
    LogRuntime runtime;
    enqueue_record(runtime, record(AppLogLevel::Info, "same"));
    auto [sender, receiver] = make_reply_channel<Ok>();
    runtime.writer_queue.pending_requests.push_back({FlushRequest{std::move(sender)}, 1});
    enqueue_record(runtime, record(AppLogLevel::Info, "same"));
    EXPECT_EQ(runtime.writer_queue.queued_records.size(), 2u);
}

TEST(LogQueue, FullQueueEvictsLowerLevelsAndCountsDrops) {
    LogRuntime runtime;
    for (int i = 0; i < 5999; ++i) enqueue_record(runtime, record(AppLogLevel::Info, "info " + std::to_string(i)));
    enqueue_record(runtime, record(AppLogLevel::Warn, "warn 0"));
    auto [sender, receiver] = make_reply_channel<Ok>();
    runtime.writer_queue.pending_requests.push_back({FlushRequest{std::move(sender)}, 6000});
    LogWriterQueue& queue = runtime.writer_queue;

    enqueue_record(runtime, record(AppLogLevel::Info, "info new"));  // evicts the oldest INFO
    EXPECT_EQ(queue.queued_records.size(), 6000u);
    EXPECT_EQ(queue.queued_records.front().record.message, "info 1");
    EXPECT_EQ(queue.dropped_info, 1u);
    EXPECT_EQ(queue.pending_requests.front().queue_position, 5999u);

    enqueue_record(runtime, record(AppLogLevel::Debug, "debug"));  // dropped
    EXPECT_EQ(queue.dropped_debug, 1u);
    EXPECT_EQ(queue.dropped_events, 2u);

    for (int i = 0; i < 2000; ++i) enqueue_record(runtime, record(AppLogLevel::Error, "error " + std::to_string(i)));
    EXPECT_EQ(queue.queued_records.size(), 8000u);
    queue.queued_records.erase(
        std::remove_if(queue.queued_records.begin(), queue.queued_records.end(),
                       [](const QueuedRecord& r) { return r.record.level == AppLogLevel::Info; }),
        queue.queued_records.end());
    while (queue.queued_records.size() < 8000) queue.queued_records.push_back({record(AppLogLevel::Error, "e"), 0});
    enqueue_record(runtime, record(AppLogLevel::Warn, "warn new"));  // only WARN and ERROR queued: dropped
    EXPECT_EQ(queue.dropped_warn_error, 1u);
    enqueue_record(runtime, record(AppLogLevel::Error, "error new"));  // evicts the oldest WARN
    EXPECT_EQ(queue.dropped_warn_error, 2u);
    EXPECT_EQ(queue.queued_records.back().record.message, "error new");
}

TEST(LogQueue, StoppedQueueDiscardsWithoutCounting) {
    LogRuntime runtime;
    runtime.writer_queue.stopped = true;
    enqueue_record(runtime, record(AppLogLevel::Error, "late"));
    EXPECT_TRUE(runtime.writer_queue.queued_records.empty());
    EXPECT_EQ(runtime.writer_queue.dropped_events, 0u);
}

TEST(LogQueue, LevelTextsInAnyCase) {
    const std::pair<const char*, AppLogLevel> cases[] = {
        {"WARNING", AppLogLevel::Warn}, {"Trace", AppLogLevel::Debug}, {"FATAL", AppLogLevel::Error},
        {"critical", AppLogLevel::Info}, {"", AppLogLevel::Info},     {"error", AppLogLevel::Error},
    };
    for (const auto& [text, level] : cases) EXPECT_EQ(level_from_text(text), level) << text;
}

TEST(LogQueue, DebugRecordsFollowTheDiagnosticSwitch) {
    LoggingHandle handle;
    handle.runtime = std::make_shared<LogRuntime>();
    write_record(handle, AppLogLevel::Debug, "vcs.status", "hidden");
    EXPECT_TRUE(handle.runtime->writer_queue.queued_records.empty());
    handle.runtime->directory_settings.diagnostic_enabled = true;
    handle.runtime->directory_settings.diagnostic_category = "git";
    handle.runtime->directory_settings.diagnostic_until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    write_record(handle, AppLogLevel::Debug, "vcs.status", "shown");
    write_record(handle, AppLogLevel::Debug, "lsp.open", "other category");
    ASSERT_EQ(handle.runtime->writer_queue.queued_records.size(), 1u);
    EXPECT_EQ(handle.runtime->writer_queue.queued_records.front().record.message, "shown");
}

TEST(LogQueue, UnavailableLoggingWritesToStandardError) {
    LoggingHandle handle;
    handle.runtime = std::make_shared<LogRuntime>();
    handle.session_id = "0000abcd";
    handle.unavailable_reason = "Unable to open /var/x: password=hunter2";
    ::testing::internal::CaptureStderr();
    write_record(handle, AppLogLevel::Info, "startup", "hello");
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(text.starts_with("[logging unavailable: Unable to open <redacted_path>: password=<redacted>] "));
    EXPECT_NE(text.find("[scope=startup] hello"), std::string::npos);
    EXPECT_TRUE(handle.runtime->writer_queue.queued_records.empty());
}

}  // namespace
}  // namespace ombly::logging

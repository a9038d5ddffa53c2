#include <gtest/gtest.h>

#include <thread>

#include "json/reader.h"
#include "logging/log_directory_change.h"
#include "logging/log_entry_points.h"
#include "logging/log_query.h"
#include "logging/log_startup.h"
#include "logging/log_writer.h"
#include "logging_test_support.h"

namespace ombly::logging {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

LoggingEnvironment environment_in(const fs::path& root) {
    LoggingEnvironment environment;
    environment.local_data = root / "local";
    environment.config_dir = root / "config";
    environment.temp_dir = root / "tmp";
    environment.identifier = "app.ombly.test";
    environment.version = "1.2.3";
    return environment;
}

std::string main_file_text(const LoggingHandle& handle) {
    EXPECT_TRUE(request_flush(*handle.runtime));
    std::shared_lock lock(handle.runtime->settings_mutex);
    return testing::read_file(handle.runtime->directory_settings.current_file);
}

// A handle over a runtime whose queue is filled before its writer starts.
std::shared_ptr<LoggingHandle> handle_without_writer(const fs::path& effective, const fs::path& default_dir) {
    auto runtime = std::make_shared<LogRuntime>();
    auto opened = open_managed_log_file(effective, "0badcafe", true);
    EXPECT_TRUE(opened);
    runtime->directory_settings = {default_dir, effective, opened->file_path, {}, {}, {}, {}, false};
    runtime->current_log = std::move(*opened);
    runtime->writer_running = true;
    return std::make_shared<LoggingHandle>(effective / "settings.json", "0badcafe", std::nullopt, runtime);
}

void start_writer(LoggingHandle& handle) {
    auto writer = start_log_writer(handle.runtime, handle.session_id);
    ASSERT_TRUE(writer);
    handle.writer.emplace(std::move(*writer));
}

TEST(LogStartup, FirstRunWritesSessionStartedIntoTheApplicationFolder) {
    ScratchFolder scratch;
    auto started = start_file_logging(environment_in(scratch.path()));
    ASSERT_TRUE(started) << started.error();
    const LoggingHandle& handle = **started;
    EXPECT_EQ(handle.session_id.size(), 8u);
    const std::string text = main_file_text(handle);
    EXPECT_NE(text.find("INFO  [session=" + handle.session_id + "] [scope=session] session started"), std::string::npos);
    EXPECT_NE(text.find("platform=linux version=1.2.3\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    {
        std::shared_lock lock(handle.runtime->settings_mutex);
        EXPECT_EQ(handle.runtime->directory_settings.current_file.parent_path(),
                  scratch.path() / "local" / "logs" / "application");
    }
    const LogSettingsSnapshot snapshot = settings_snapshot(*handle.runtime);
    EXPECT_FALSE(snapshot.configured_path);
    EXPECT_FALSE(snapshot.fallback_reason);
}

TEST(LogStartup, UnusableCustomFolderAndBadSettingsAreRecorded) {
    ScratchFolder scratch;
    testing::write_file(scratch.path() / "blocker", "x");
    testing::write_file(scratch.path() / "config" / "ombly-log-settings.json",
                        "{\"custom_root\": \"" + (scratch.path() / "blocker").string() + "\"}");
    auto started = start_file_logging(environment_in(scratch.path()));
    ASSERT_TRUE(started);
    const LogSettingsSnapshot snapshot = settings_snapshot(*(*started)->runtime);
    EXPECT_EQ(snapshot.fallback_reason, "not_writable");
    EXPECT_EQ(snapshot.configured_path, (scratch.path() / "blocker" / "Ombly" / "logs").string());
    EXPECT_EQ(snapshot.effective_path, (scratch.path() / "local" / "logs").string());
    const std::string text = main_file_text(**started);
    EXPECT_NE(text.find("[scope=log.writer] fallback_to_default schema_version=1"), std::string::npos) << text;
    EXPECT_NE(text.find(" reason=not_writable\n"), std::string::npos) << text;

    ScratchFolder other;
    testing::write_file(other.path() / "config" / "ombly-log-settings.json", "{oops");
    auto second = start_file_logging(environment_in(other.path()));
    ASSERT_TRUE(second);
    EXPECT_NE(main_file_text(**second).find("invalid log configuration; using defaults schema_version=1"), std::string::npos);
}

TEST(LogStartup, FallbackHandleRefusesFileWork) {
    ScratchFolder scratch;
    LoggingEnvironment environment = environment_in(scratch.path());
    environment.local_data.reset();
    auto started = start_file_logging(environment);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "Unable to resolve the default log directory: unknown path");
    auto fallback = start_fallback_logging(environment, started.error());
    EXPECT_EQ(settings_snapshot(*fallback->runtime).fallback_reason, "logging_unavailable");
    EXPECT_EQ(settings_snapshot(*fallback->runtime).effective_path, (scratch.path() / "tmp" / "Ombly" / "logs").string());
    EXPECT_EQ(read_ombly_log(*fallback).error(),
              "Application file logging is unavailable: Unable to resolve the default log directory: unknown path");
    EXPECT_FALSE(fs::exists(scratch.path() / "tmp"));
}

TEST(LogWriter, DropsAndRepeatsAreReported) {
    ScratchFolder scratch;
    auto handle = handle_without_writer(scratch.path() / "logs", scratch.path() / "logs");
    for (int i = 0; i < 10; ++i) {
        std::lock_guard lock(handle->runtime->queue_mutex);
        ++handle->runtime->writer_queue.dropped_info;
    }
    write_record(*handle, AppLogLevel::Warn, "app.test", "again");
    write_record(*handle, AppLogLevel::Warn, "app.test", "again");
    write_record(*handle, AppLogLevel::Warn, "app.test", "again");
    write_record(*handle, AppLogLevel::Info, "git.test", "to the git file");
    start_writer(*handle);
    const std::string text = main_file_text(*handle);
    const auto dropped = text.find("log lines dropped");
    EXPECT_NE(text.find(" debug=0 info=10 warn_error=0\n"), std::string::npos) << text;
    const auto again = text.find("again");
    const auto repeated = text.find("last message repeated");
    ASSERT_NE(dropped, std::string::npos) << text;
    EXPECT_LT(dropped, again);
    EXPECT_LT(again, repeated);
    EXPECT_NE(text.find("count=2"), std::string::npos);
    EXPECT_EQ(text.find("to the git file"), std::string::npos);
    std::lock_guard lock(handle->runtime->log_mutex);
    EXPECT_NE(testing::read_file(handle->runtime->current_log.module_files.at("git")->file_path).find("to the git file"),
              std::string::npos);
}

TEST(LogWriter, FailedWritesMoveTheSessionToTheDefaultFolder) {
    ScratchFolder scratch;
    const fs::path custom = scratch.path() / "custom";
    const fs::path default_dir = scratch.path() / "default";
    auto handle = handle_without_writer(custom, default_dir);
    std::optional<LogSettingsSnapshot> event;
    handle->runtime->app_events = [&](const LogSettingsSnapshot& snapshot) { event = snapshot; };
    ASSERT_TRUE(close_managed_log_file(handle->runtime->current_log));
    write_record(*handle, AppLogLevel::Info, "app.test", "after the failure");
    start_writer(*handle);
    const std::string text = main_file_text(*handle);
    EXPECT_NE(text.find("fallback_to_default"), std::string::npos);
    EXPECT_NE(text.find("after the failure"), std::string::npos);
    const LogSettingsSnapshot snapshot = settings_snapshot(*handle->runtime);
    EXPECT_EQ(snapshot.effective_path, default_dir.string());
    EXPECT_EQ(snapshot.fallback_reason, "not_writable");
    EXPECT_EQ(snapshot.write_failures, 0u);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->fallback_reason, "not_writable");
}

TEST(LogWriter, FailuresInTheDefaultFolderAreCounted) {
    ScratchFolder scratch;
    auto handle = handle_without_writer(scratch.path() / "logs", scratch.path() / "logs");
    ASSERT_TRUE(close_managed_log_file(handle->runtime->current_log));
    write_record(*handle, AppLogLevel::Info, "app.test", "lost");
    start_writer(*handle);
    ASSERT_TRUE(request_flush(*handle->runtime));
    EXPECT_EQ(settings_snapshot(*handle->runtime).write_failures, 1u);
}

TEST(LogWriter, SwitchAndClearAreCarriedOutInOrder) {
    ScratchFolder scratch;
    auto started = start_file_logging(environment_in(scratch.path()));
    ASSERT_TRUE(started);
    LoggingHandle& handle = **started;
    write_record(handle, AppLogLevel::Info, "app.test", "before the switch");
    const fs::path old_file = handle.runtime->directory_settings.current_file;
    auto fresh = open_managed_log_file(scratch.path() / "moved", handle.session_id, true);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(request_directory_switch(handle, std::move(*fresh), scratch.path() / "moved"));
    const std::string old_text = testing::read_file(old_file);
    EXPECT_NE(old_text.find("before the switch"), std::string::npos);
    EXPECT_TRUE(old_text.ends_with(std::string("effective_dir=") + (scratch.path() / "moved").string() + "\n"));
    EXPECT_NE(main_file_text(handle).find("log directory switched; session continues"), std::string::npos);
    EXPECT_EQ(current_log_directory(handle), scratch.path() / "moved");

    write_record(handle, AppLogLevel::Info, "git.test", "a git line");
    auto cleared = request_clear_logs(handle);
    ASSERT_TRUE(cleared) << cleared.error();
    EXPECT_EQ(cleared->deleted_files, 2u);
    const std::string text = main_file_text(handle);
    EXPECT_NE(text.find("[scope=log.cleared] logs cleared"), std::string::npos);
    EXPECT_NE(text.find("deleted_files=2"), std::string::npos);
}

TEST(LogWriter, StoppedWriterRefusesRequests) {
    ScratchFolder scratch;
    auto started = start_file_logging(environment_in(scratch.path()));
    ASSERT_TRUE(started);
    request_stop(*(*started)->runtime);
    auto [sender, receiver] = make_reply_channel<Ok>();
    EXPECT_EQ(send_writer_request(*(*started)->runtime, FlushRequest{std::move(sender)}).error(), "Log writer has stopped");
    write_record(**started, AppLogLevel::Error, "app.test", "after stop");
    EXPECT_EQ(settings_snapshot(*(*started)->runtime).dropped_events, 0u);
}

TEST(LogQuery, SearchesAndReadsTheSessionLog) {
    ScratchFolder scratch;
    auto started = start_file_logging(environment_in(scratch.path()));
    ASSERT_TRUE(started);
    LoggingHandle& handle = **started;
    write_record(handle, AppLogLevel::Warn, "git.fetch", "Fetch Needle failed");
    write_record(handle, AppLogLevel::Info, "app.test", "plain needle");
    write_record(handle, AppLogLevel::Info, "app.test", "unrelated");
    auto all = query_ombly_logs(handle, LogSelection{{}, {}, {}, std::string("needle"), {}, {}});
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ(all->matched_lines, 2u);
    EXPECT_FALSE(all->truncated);
    auto warnings = query_ombly_logs(handle, LogSelection{{}, std::string("warn"), {}, std::string("needle"), {}, {}});
    ASSERT_TRUE(warnings);
    EXPECT_EQ(warnings->matched_lines, 1u);
    EXPECT_NE(warnings->content.find("Fetch Needle failed"), std::string::npos);
    auto previous = query_ombly_logs(handle, LogSelection{{}, {}, std::string("previous"), {}, {}, {}});
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->matched_lines, 0u);

    auto read = read_ombly_log(handle);
    ASSERT_TRUE(read);
    EXPECT_NE(read->content.find("plain needle"), std::string::npos);
    EXPECT_EQ(read->target_line, 3u);  // "session started" and the two application records; git has its own file
    EXPECT_FALSE(read->truncated);
}

TEST(LogQuery, SelectionDecoding) {
    auto decoded = decode_log_selection(*json::parse(R"({"category":"git","minimumLevel":null,"extra":1})"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->category, "git");
    EXPECT_FALSE(decoded->minimum_level);
    EXPECT_TRUE(decode_log_selection(*json::parse(R"([null,null,"all",null,null,null])")));
    EXPECT_FALSE(decode_log_selection(*json::parse(R"({"search":3})")));
    EXPECT_FALSE(decode_log_selection(*json::parse(R"([null])")));
}

}  // namespace
}  // namespace ombly::logging

namespace ombly::logging {
namespace {

TEST(LogDirectoryChange, MovesToACustomFolderAndBackAndCleansUp) {
    testing::ScratchFolder scratch;
    LoggingEnvironment environment;
    environment.local_data = scratch.path() / "local";
    environment.config_dir = scratch.path() / "config";
    environment.temp_dir = scratch.path() / "tmp";
    auto started = start_file_logging(environment);
    ASSERT_TRUE(started);
    LoggingHandle& handle = **started;
    const std::string parent = (scratch.path() / "picked").string();

    auto moved = set_log_directory(handle, parent);
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_EQ(moved->settings.effective_path, (scratch.path() / "picked" / "Ombly" / "logs").string());
    EXPECT_FALSE(moved->previous_custom_path);
    EXPECT_EQ(load_log_config(handle.settings_path).config.custom_root, parent);

    auto again = set_log_directory(handle, parent);  // nothing changes
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->previous_custom_path);

    write_record(handle, AppLogLevel::Info, "app.test", "in the picked folder");
    auto back = set_log_directory(handle, std::string("  "));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->previous_custom_path, (scratch.path() / "picked" / "Ombly" / "logs").string());
    EXPECT_GT(back->previous_log_bytes, 0u);
    EXPECT_FALSE(back->settings.configured_path);
    EXPECT_FALSE(load_log_config(handle.settings_path).config.custom_root);

    auto cleaned = resolve_previous_log_cleanup(handle, true);
    ASSERT_TRUE(cleaned) << cleaned.error();
    EXPECT_GE(cleaned->deleted_files, 1u);
    EXPECT_EQ(resolve_previous_log_cleanup(handle, true).error(), "There is no previous custom log directory to clean");
    EXPECT_TRUE(resolve_previous_log_cleanup(handle, false));

    testing::write_file(scratch.path() / "blocked", "x");
    EXPECT_EQ(set_log_directory(handle, (scratch.path() / "blocked").string()).error(),
              "Log directory is not writable: not_writable");
}

}  // namespace
}  // namespace ombly::logging

namespace ombly::logging {
namespace {

TEST(LogCrashRecord, GoesToTheSessionFileAndThePanicFile) {
    testing::ScratchFolder scratch;
    LoggingEnvironment environment;
    environment.local_data = scratch.path() / "local";
    environment.config_dir = scratch.path() / "config";
    auto started = start_file_logging(environment);
    ASSERT_TRUE(started);
    LoggingHandle& handle = **started;
    ASSERT_TRUE(request_flush(*handle.runtime));
    write_panic_record(handle, "index out of range", {{"location", "D:\\src\\main.cpp:10:5"}});
    fs::path panic_path;
    {
        std::shared_lock lock(handle.runtime->panic_mutex);
        panic_path = handle.runtime->panic_file_path;
    }
    const std::string panic_text = testing::read_file(panic_path);
    EXPECT_NE(panic_text.find("ERROR [session=" + handle.session_id + "] [scope=runtime.crash.panic] index out of range"),
              std::string::npos)
        << panic_text;
    EXPECT_TRUE(panic_text.ends_with(" location=<redacted_path>\n")) << panic_text;
    EXPECT_NE(main_file_text(handle).find("index out of range"), std::string::npos);
    // The next start counts it as a panic log of an earlier session.
    started->reset();
    auto next = start_file_logging(environment);
    ASSERT_TRUE(next);
    EXPECT_NE(main_file_text(**next).find("previous session panic logs found"), std::string::npos);
}

}  // namespace
}  // namespace ombly::logging

namespace ombly::logging {
namespace {

TEST(LogWriter, RequestsRunAfterTheRecordsQueuedBeforeThem) {
    testing::ScratchFolder scratch;
    auto handle = handle_without_writer(scratch.path() / "logs", scratch.path() / "logs");
    for (const char* message : {"first", "second", "third"}) write_record(*handle, AppLogLevel::Info, "app.test", message);
    std::optional<Result<LogCleanupResult, std::string>> cleared;
    std::thread requester([&] { cleared = request_clear_logs(*handle); });
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard lock(handle->runtime->queue_mutex);
            if (!handle->runtime->writer_queue.pending_requests.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(handle->runtime->queue_mutex);
        ASSERT_EQ(handle->runtime->writer_queue.pending_requests.size(), 1u);
        EXPECT_EQ(handle->runtime->writer_queue.pending_requests.front().queue_position, 3u);
    }
    write_record(*handle, AppLogLevel::Info, "app.test", "fourth");
    start_writer(*handle);
    requester.join();
    ASSERT_TRUE(cleared && *cleared) << (cleared ? cleared->error() : "no answer");
    EXPECT_EQ((*cleared)->deleted_files, 1u);
    const std::string text = main_file_text(*handle);
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_LT(text.find("logs cleared"), text.find("fourth"));
}

}  // namespace
}  // namespace ombly::logging

#include "platform/log/log_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ombly::platform::log {
namespace {

TEST(LogSink, RecordsReachTheInstalledSinkWithLevelAndTarget) {
    std::vector<std::string> seen;
    set_sink([&](Level level, std::string_view target, std::string_view message) {
        seen.push_back(std::to_string(static_cast<int>(level)) + " " + std::string(target) + " " + std::string(message));
    });
    warn("ombly_project::document_file", "Could not flush");
    debug("ombly_project", "opened");
    set_sink({});
    warn("ombly_project", "after the reset this goes to standard error");
    EXPECT_EQ(seen, (std::vector<std::string>{"2 ombly_project::document_file Could not flush", "0 ombly_project opened"}));
}

TEST(LogSink, ReplacingTheSinkWhileOthersWriteIsSafe) {
    std::atomic<int> count{0};
    set_sink([&](Level, std::string_view, std::string_view) { ++count; });
    std::thread writer([] {
        for (int i = 0; i < 2000; ++i) info("t", "m");
    });
    for (int i = 0; i < 200; ++i) set_sink([&](Level, std::string_view, std::string_view) { ++count; });
    writer.join();
    set_sink({});
    EXPECT_EQ(count.load(), 2000);  // every record reached exactly one sink
}

}  // namespace
}  // namespace ombly::platform::log

// The program's private memory and the choice of its webview helper processes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/system/memory_usage.h"

namespace ombly::platform::system {
namespace {

TEST(MemoryUsage, ChoosesOnlyHelperDescendantsByName) {
    const std::vector<ProcessEntry> processes = {
        {"WebKitWebProcess", 11, 10},     {"WebKitNetworkProcess", 12, 10}, {"WebKitWebProcess", 13, 11},
        {"bash", 14, 10},                 {"WebKitWebProcess", 15, 14},     {"WebKitWebProcess", 16, 99},
        {"WebKitWebProcessX", 17, 10},    {"webkitwebprocess", 18, 10},
    };
    EXPECT_EQ(webview_helpers_of(10, processes), (std::vector<std::uint32_t>{11, 12, 13}));
    EXPECT_TRUE(webview_helpers_of(42, processes).empty());
}

TEST(MemoryUsage, SamplesThisProcess) {
    auto sample = sample_application_memory();
    ASSERT_TRUE(sample) << sample.error();
    EXPECT_GT(sample->own_bytes, 0u);
    EXPECT_GE(sample->total_bytes, sample->own_bytes);
    EXPECT_FALSE(private_bytes(0));
}

}  // namespace
}  // namespace ombly::platform::system

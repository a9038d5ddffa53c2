// This program as the system sees it: its id, executable, environment, threads and host facts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/environment.h"
#include "platform/system/host_facts.h"
#include "platform/system/this_process.h"
#include "platform/system/threads.h"

namespace ombly::platform::system {
namespace {

TEST(ThisProcess, IdExecutableAndRandomBytesAreThoseTheSystemGives) {
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self").string(), std::to_string(current_process_id()));
    EXPECT_EQ(current_process_id(), static_cast<std::uint32_t>(::getpid()));
    const auto executable = current_executable_path();
    ASSERT_TRUE(executable);
    EXPECT_EQ(std::filesystem::path(*executable).filename(), "ombly_platform_tests");
    EXPECT_TRUE(std::filesystem::equivalent(*executable, "/proc/self/exe"));

    std::array<unsigned char, 64> first{}, second{};
    ASSERT_TRUE(fill_random(first));
    ASSERT_TRUE(fill_random(second));
    EXPECT_NE(first, second);
    EXPECT_NE(first, (std::array<unsigned char, 64>{}));
}

TEST(Environment, NamesWithAPrefixAndRemovalAsChildrenWillSeeIt) {
    ::setenv("OMBLY_ENV_TEST_ONE", "1", 1);
    ::setenv("OMBLY_ENV_TEST_TWO", "a=b", 1);
    ::setenv("OMBLY_ENV_TESTER", "x", 1);
    EXPECT_EQ(environment_names_with_prefix("OMBLY_ENV_TEST_"),
              (std::vector<std::string>{"OMBLY_ENV_TEST_ONE", "OMBLY_ENV_TEST_TWO"}));
    for (const std::string& name : environment_names_with_prefix("OMBLY_ENV_TEST"))
        unset_environment_variable(name);
    unset_environment_variable("OMBLY_ENV_TEST_NEVER_SET");
    EXPECT_EQ(std::getenv("OMBLY_ENV_TEST_ONE"), nullptr);
    EXPECT_EQ(std::getenv("OMBLY_ENV_TESTER"), nullptr);
    EXPECT_TRUE(environment_names_with_prefix("OMBLY_ENV_TEST").empty());
}

std::string own_thread_name() {
    std::ifstream comm("/proc/thread-self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(Threads, WorkRunsOnANamedThreadWithTheStackAskedFor) {
    const auto caller = std::this_thread::get_id();
    std::thread::id worker;
    std::string name;
    std::size_t deep = 0;
    const bool ran = run_on_large_stack("ombly-stack-test-long-name", 32 * 1024 * 1024, [&] {
        worker = std::this_thread::get_id();
        name = own_thread_name();
        // Far more than a default 8 MiB stack holds.
        volatile char big[16 * 1024 * 1024];
        big[0] = 1;
        big[sizeof big - 1] = 1;
        deep = sizeof big;
    });
    ASSERT_TRUE(ran);
    EXPECT_NE(worker, caller);
    EXPECT_EQ(name, "ombly-stack-tes");
    EXPECT_EQ(deep, 16u * 1024 * 1024);
}

TEST(HostFacts, AnswerForThisMachineAndZeroForWhatCannotBeAsked) {
    EXPECT_EQ(operating_system_name(), "Linux");
    EXPECT_FALSE(operating_system_version().empty());
    EXPECT_GT(resident_memory_bytes(), 0u);
    EXPECT_GT(free_volume_bytes(std::filesystem::temp_directory_path().string()), 0u);
    EXPECT_EQ(free_volume_bytes("/no/such/ombly/folder"), 0u);
}

}  // namespace
}  // namespace ombly::platform::system

#include <gtest/gtest.h>

#include "shell/command_table.h"

namespace ombly::desktop {
namespace {

TEST(UiCommandTable, HoldsEveryCommandOnceWithItsWayOfRunning) {
    const auto& commands = ui_commands();
    ASSERT_EQ(commands.size(), 144u);
    int handler = 0, task = 0, pool = 0;
    for (const UiCommand& definition : commands) {
        EXPECT_EQ(find_ui_command(definition.name), &definition) << definition.name;
        EXPECT_GE(definition.name.size(), 9u);
        EXPECT_LE(definition.name.size(), 43u);
        EXPECT_NE(definition.name.size(), 38u);
        EXPECT_NE(definition.name.size(), 42u);
        (definition.runs == RunsAs::Handler ? handler : definition.runs == RunsAs::Task ? task : pool)++;
    }
    EXPECT_EQ(handler, 50);
    EXPECT_EQ(task, 53);
    EXPECT_EQ(pool, 41);
}

}  // namespace
}  // namespace ombly::desktop

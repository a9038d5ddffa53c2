#include <gtest/gtest.h>

#include <string>

#include "protocol/relative_path.h"

namespace ombly {
namespace {

TEST(RelativePathGuard, RefusesPathsThatLeaveTheirRoot) {
    const std::string unsafe[] = {
        "", "/etc/passwd", "\\share", "a/../b", "a\\..\\b", "..", "../", "a/..", "C:relative", "a:b",
        std::string("a\0b", 3),
    };
    for (const std::string& path : unsafe) EXPECT_TRUE(is_unsafe_relative_path(path)) << path;
}

TEST(RelativePathGuard, AcceptsPlainRelativePaths) {
    const char* safe[] = {"a/b", "./a", "a/./b", "a//b", "...", "..a", "a..", "a/b..c/d", "src\\main"};
    for (const char* path : safe) EXPECT_FALSE(is_unsafe_relative_path(path)) << path;
}

}  // namespace
}  // namespace ombly

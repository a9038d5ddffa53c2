// The Windows path rules, kept as tables: they are not applied on this platform, where the same
// names are legal.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/runner.h"
#include "git/windows_paths.h"
#include "git_test_support.h"

namespace ombly::git {
namespace {

TEST(WindowsPaths, VerbatimSemantics) {
    const struct {
        const char* path;
        bool verbatim;
    } cases[] = {
        {"C:\\work\\repo", false}, {"C:\\work\\repo.", true},  {"C:\\work\\repo \\x", true}, {"C:\\con", true},
        {"C:\\Nul.txt", true},     {"C:\\com1\\x", true},      {"C:\\com0", false},         {"C:\\console", false},
        {"\\\\?\\C:\\x", true},    {"\\\\.\\pipe\\x", true},   {"C:\\a\\..\\b", false},     {"/home/me/repo", false},
    };
    for (const auto& c : cases) EXPECT_EQ(needs_windows_verbatim_semantics(c.path), c.verbatim) << c.path;
}

TEST(WindowsPaths, AbsolutePaths) {
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"C:\\Program Files\\Git\\cmd\\git.exe", true}, {"c:/git.exe", true}, {"\\\\server\\share\\git.exe", true},
        {"\\\\?\\C:\\git.exe", true}, {"git.exe", false}, {"\\Git\\git.exe", false}, {"C:git.exe", false},
        {"\\\\server", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_windows_absolute_path(c.path), c.absolute) << c.path;
}

TEST(WindowsPaths, NamesThatWindowsReservesWorkHere) {
    testing_support::TestCore test;
    git_test::TempDir dir;
    const std::string folder = dir.str() + "/nul.";
    std::filesystem::create_directories(folder);
    git_test::make_repository(folder);
    const auto output = run_git_output(test.context, folder, {"rev-parse", "--is-inside-work-tree"});
    ASSERT_TRUE(output) << output.error().message;
    EXPECT_EQ(output->stdout_text, "true\n");
}

}  // namespace
}  // namespace ombly::git

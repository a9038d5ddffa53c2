// Every program of the product answers --help and --version alike and refuses an option it
// does not take, before it opens a window or reads its input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "base/product_version.h"
#include "logging_test_support.h"
#include "platform/process/bounded_run.h"
#include "shell/display_failure.h"

namespace ombly::desktop {
namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
    {"ombly_desk", OMBLY_DESK},
    {"ombly-core-cli", OMBLY_CORE_CLI},
    {"ombly-git-askpass", OMBLY_GIT_ASKPASS},
};

// Runs the program with no display, no session bus and no askpass endpoint: an answer that
// needed any of them fails instead of passing by luck.
platform::BoundedRunResult run_program(const char* path, std::vector<std::string> arguments,
                                       const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    platform::Command command{path, std::move(arguments)};
    for (const auto& [name, value] : settings) command.set_env(name, value);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "OMBLY_GIT_ASKPASS_MODE",
                             "OMBLY_GIT_ASKPASS_ADDRESS", "OMBLY_GIT_ASKPASS_TOKEN"})
        command.remove_env(name);
    return platform::run_bounded(command, std::span<const char>(), {});
}

TEST(ProgramCommandLines, HelpVersionAndUnknownOptions) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        for (const char* help : {"--help", "-h"}) {
            const auto run = run_program(program.path, {help});
            ASSERT_TRUE(run.completed()) << run.failure->text();
            EXPECT_EQ(run.exit_code, 0u);
            EXPECT_TRUE(run.stdout_bytes.starts_with("usage: " + name + " ")) << run.stdout_bytes;
            EXPECT_TRUE(run.stdout_bytes.ends_with("\n"));
            EXPECT_NE(run.stdout_bytes.find("--version"), std::string::npos);
            EXPECT_EQ(run.stderr_bytes, "");
        }
        const auto version = run_program(program.path, {"--version"});
        ASSERT_TRUE(version.completed()) << version.failure->text();
        EXPECT_EQ(version.exit_code, 0u);
        EXPECT_EQ(version.stdout_bytes, name + " " + std::string(product_version()) + "\n");
        EXPECT_EQ(version.stderr_bytes, "");

        const auto unknown = run_program(program.path, {"--no-such-option"});
        ASSERT_TRUE(unknown.completed()) << unknown.failure->text();
        EXPECT_EQ(unknown.exit_code, 2u);
        EXPECT_EQ(unknown.stdout_bytes, "");
        EXPECT_EQ(unknown.stderr_bytes, name + ": unknown option '--no-such-option'\nTry '" + name +
                                            " --help' for more information.\n");
    }
}

// The first argument that decides wins, wherever the standard options stand.
TEST(ProgramCommandLines, TheFirstDecidingArgumentWins) {
    const auto desk_help_after_path = run_program(OMBLY_DESK, {"some/folder", "--help", "--bogus"});
    EXPECT_EQ(desk_help_after_path.exit_code, 0u);
    EXPECT_TRUE(desk_help_after_path.stdout_bytes.starts_with("usage: ombly_desk ")) << desk_help_after_path.stdout_bytes;

    const auto desk_bogus_first = run_program(OMBLY_DESK, {"--bogus", "--version"});
    EXPECT_EQ(desk_bogus_first.exit_code, 2u);
    EXPECT_EQ(desk_bogus_first.stdout_bytes, "");

    const auto cli_operand = run_program(OMBLY_CORE_CLI, {"--concurrent", "requests.jsonl"});
    EXPECT_EQ(cli_operand.exit_code, 2u);
    EXPECT_TRUE(cli_operand.stderr_bytes.starts_with("ombly-core-cli: unexpected argument 'requests.jsonl'\n"))
        << cli_operand.stderr_bytes;
}

// Git gives the helper a prompt sentence: it is never taken for an option, and after the
// switch even text that looks like one is a prompt. Without an endpoint the helper then fails
// quietly with status 1.
TEST(ProgramCommandLines, AskpassPromptsAreNeverOptions) {
    const std::vector<std::vector<std::string>> prompts = {
        {"Password for 'https://me@host': "},
        {"-h is not alone here"},
        {"--ombly-git-askpass", "--help"},
        {"--ombly-git-askpass", "--version"},
        {"--ombly-git-askpass", "--anything"},
    };
    for (const auto& arguments : prompts) {
        SCOPED_TRACE(arguments.back());
        const auto run = run_program(OMBLY_GIT_ASKPASS, arguments);
        ASSERT_TRUE(run.completed()) << run.failure->text();
        EXPECT_EQ(run.exit_code, 1u);
        EXPECT_EQ(run.stdout_bytes, "");
    }
}

// Without a display the program says what is missing and how to run it anyway, and the
// failure is in the application log where every session's records are.
TEST(ProgramCommandLines, DeskWithoutADisplaySaysHowToRunAndLogsIt) {
    logging::testing::ScratchFolder home;
    const std::filesystem::path data = home.path() / "data";
    const std::filesystem::path runtime = home.path() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const auto run = run_program(OMBLY_DESK, {}, {{"HOME", home.path().string()},
                                                  {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                                                  {"XDG_DATA_HOME", data.string()},
                                                  {"XDG_CACHE_HOME", (home.path() / "cache").string()},
                                                  {"XDG_RUNTIME_DIR", runtime.string()},
                                                  {"TMPDIR", home.path().string()}});
    ASSERT_TRUE(run.completed()) << run.failure->text();
    EXPECT_EQ(run.exit_code, 101u);
    EXPECT_TRUE(run.stderr_bytes.starts_with(
        "ombly_desk: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"))
        << run.stderr_bytes;
    EXPECT_NE(run.stderr_bytes.find("xvfb-run -a dbus-run-session -- ombly_desk"), std::string::npos);
    EXPECT_EQ(run.stderr_bytes.find("error while building"), std::string::npos);

    const std::filesystem::path logs = data / "app.ombly.windows" / "logs";
    ASSERT_TRUE(std::filesystem::is_directory(logs));
    const std::string logged = logging::testing::all_text_under(logs);
    EXPECT_NE(logged.find("start failed"), std::string::npos) << logged;
    EXPECT_NE(logged.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << logged;
}

TEST(DisplayFailure, NamesTheDisplayThatFailed) {
    const std::string both = display_failure_text("cannot open a display", {":7", "wayland-1"});
    EXPECT_TRUE(both.starts_with("ombly_desk: cannot open a display (DISPLAY=:7, WAYLAND_DISPLAY=wayland-1).\n"))
        << both;
    const std::string x_only = display_failure_text("cannot open a display", {":7", std::nullopt});
    EXPECT_TRUE(x_only.starts_with("ombly_desk: cannot open a display (DISPLAY=:7).\n")) << x_only;
    EXPECT_TRUE(x_only.ends_with("(scripts/run does this by itself).\n"));
}

}  // namespace
}  // namespace ombly::desktop

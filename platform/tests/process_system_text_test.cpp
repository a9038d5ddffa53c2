// Texts that hold a NUL byte never reach the system: the check itself, and children that would
// otherwise run a shorter program, argument, folder or environment entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/process/bounded_run.h"
#include "platform/process/system_text.h"

namespace ombly::platform {
namespace {

using namespace std::string_literals;

TEST(SystemText, RefusesEveryTextThatHoldsANulByteAndNamesWhatHeldIt) {
    struct Case {
        std::string text;
        SystemTextRole role;
        const char* refusal;  // null: accepted
    };
    const Case cases[] = {
        {"", SystemTextRole::Path, nullptr},
        {"/tmp/a b", SystemTextRole::Path, nullptr},
        {"\xC3\xA9\xFF", SystemTextRole::Argument, nullptr},
        {"/etc\0/x"s, SystemTextRole::Path, "Path contains a NUL byte"},
        {"\0"s, SystemTextRole::Path, "Path contains a NUL byte"},
        {"a\0"s, SystemTextRole::Path, "Path contains a NUL byte"},
        {"log\0--oneline"s, SystemTextRole::Argument, "Process argument contains a NUL byte"},
        {"NAME=a\0b"s, SystemTextRole::Environment, "Environment entry contains a NUL byte"},
    };
    for (const Case& c : cases) {
        auto text = system_text(c.text, c.role);
        if (!c.refusal) {
            ASSERT_TRUE(text) << c.text;
            EXPECT_EQ(*text, c.text.c_str());
            continue;
        }
        ASSERT_FALSE(text) << c.text;
        EXPECT_EQ(text.error().kind, IoErrorKind::InvalidInput);
        EXPECT_EQ(text.error().os_code, 0);
        EXPECT_EQ(text.error().message, c.refusal);
        EXPECT_TRUE(is_nul_refusal(text.error()));
        EXPECT_EQ(error_number(text.error()), EINVAL);
    }
    EXPECT_FALSE(is_nul_refusal(io_error_from_errno(EINVAL)));
}

class ChildTexts : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("ombly-child-texts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The file that the child would create if it ran with the text cut at the NUL.
    std::string marker() const { return (dir_ / "ran").string(); }
    static Command shell(std::string script) { return Command{"/bin/sh", {"-c", std::move(script)}, std::nullopt, {}}; }

    std::filesystem::path dir_;
};

TEST_F(ChildTexts, NoChildStartsWhenItsCommandHoldsANulByte) {
    struct Case {
        const char* name;
        Command command;
        const char* refusal;
    };
    Command in_folder = shell("touch ran");
    in_folder.working_directory = dir_.string() + "\0/elsewhere"s;
    Command with_environment = shell("touch \"$TARGET\"");
    with_environment.set_env("TARGET", marker()).set_env("EXTRA", "a\0b"s);
    const Case cases[] = {
        {"argument", shell("touch " + marker() + "\0never"s), "Process argument contains a NUL byte"},
        {"program", Command{"/bin/sh\0-never"s, {"-c", "touch " + marker()}, std::nullopt, {}}, "Path contains a NUL byte"},
        {"working directory", in_folder, "Path contains a NUL byte"},
        {"environment", with_environment, "Environment entry contains a NUL byte"},
    };
    for (const Case& c : cases) {
        const BoundedRunResult run = run_bounded(c.command, std::nullopt, {});
        ASSERT_TRUE(run.failure) << c.name;
        EXPECT_EQ(run.failure->kind, BoundedRunFailure::Kind::Start) << c.name;
        ASSERT_TRUE(run.failure->error) << c.name;
        EXPECT_EQ(run.failure->error->kind, IoErrorKind::InvalidInput) << c.name;
        EXPECT_EQ(run.failure->error->message, c.refusal) << c.name;
        EXPECT_FALSE(std::filesystem::exists(marker())) << c.name << ": the shortened command ran";
    }
    // The same commands without the NUL byte do run.
    Command clean = shell("touch " + marker());
    EXPECT_TRUE(run_bounded(clean, std::nullopt, {}).completed());
    EXPECT_TRUE(std::filesystem::exists(marker()));
}

}  // namespace
}  // namespace ombly::platform

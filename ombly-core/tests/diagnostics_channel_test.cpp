#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "diagnostics/channel.h"
#include "runtime/core_entry.h"

namespace ombly::diagnostics::channel {
namespace {

struct ChannelCase {
    std::string channel;
    std::int32_t code;
};

class ValidateChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ValidateChannel, AcceptsTheThreeShapes) {
    auto result = validate_channel(GetParam().channel);
    EXPECT_EQ(result ? 0 : result.error().code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateChannel,
    ::testing::Values(ChannelCase{"app", 0}, ChannelCase{"perf", 0}, ChannelCase{"lsp/jdtls", 0},
                      ChannelCase{"vcs/git", 0}, ChannelCase{"plugins", 0}, ChannelCase{"plugins/my-plugin/host", 0},
                      ChannelCase{"plugins/my-plugin", -32032}, ChannelCase{"lsp/a/b", -32032},
                      ChannelCase{"plugins/x/files", -32032}, ChannelCase{"foo/bar", -32031},
                      ChannelCase{"LSP/x", -32031}, ChannelCase{"lsp/X", -32033}, ChannelCase{"lsp/", -32033},
                      ChannelCase{"lsp/a.", -32033}, ChannelCase{"lsp/con", -32033},
                      ChannelCase{"lsp/lpt9.txt", -32033}, ChannelCase{"lsp/com0", 0},
                      ChannelCase{"lsp/" + std::string(64, 'a'), 0}, ChannelCase{"lsp/" + std::string(65, 'a'), -32033},
                      ChannelCase{"foo/Bad", -32031}, ChannelCase{"plugins/Bad/host", -32033},
                      ChannelCase{"_overflow", -32031}, ChannelCase{"", -32031}, ChannelCase{"lsp/a//b/c/d", -32032}));

TEST(Categories, ByRootAndByTarget) {
    for (std::string_view channel : {"remote", "agent", "update", "unknown/x"}) EXPECT_EQ(channel_category(channel), "application");
    EXPECT_EQ(channel_category("debug/x"), "run");
    EXPECT_EQ(channel_category("terminal"), "run");
    EXPECT_EQ(category_of("FPS"), "performance");
    EXPECT_EQ(category_of("gradle:daemon"), "run");
    EXPECT_EQ(category_of("module[a]"), "plugins");
    EXPECT_EQ(category_of("Maven::Resolver"), "run");
    EXPECT_EQ(category_of("lsp.client"), "language");
    EXPECT_EQ(category_of(""), "application");
}

TEST(ResolveLogChannel, PathsRotationAndOverflow) {
    auto plain = resolve_log_channel({"lsp/jdtls", 3, {}});
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->category, "language");
    EXPECT_EQ(plain->relative_path, "lsp/jdtls~3.log");
    EXPECT_FALSE(plain->plugin_files_path);

    auto plugin = resolve_log_channel({"plugins/acme/host", 0, {}});
    EXPECT_EQ(*plugin->plugin_files_path, "plugins/acme/files/");
    EXPECT_EQ(plugin->relative_path, "plugins/acme/host.log");

    std::set<std::string> existing;
    for (int i = 0; existing.size() < 127; ++i) existing.insert("lsp/s" + std::to_string(i));
    EXPECT_EQ(resolve_log_channel({"app", 0, existing})->relative_path, "app.log");
    existing.insert("lsp/last");
    EXPECT_EQ(resolve_log_channel({"app", 2, existing})->relative_path, "_overflow~2.log");
    EXPECT_EQ(resolve_log_channel({"lsp/last", 0, existing})->relative_path, "lsp/last.log");
    existing.insert("_overflow");
    EXPECT_EQ(resolve_log_channel({"app", 0, existing}).error().code, -32031);
}

TEST(SessionFolders, NameParseAndRefusals) {
    EXPECT_EQ(*session_folder_path("2025-03-04T05:06:07.890+02:00", "0A1B2C3D-0000-4000-8000-000000000000"),
              "sessions/2025-03-04T03-06-07_0a1b2c3d");
    EXPECT_EQ(session_directory_name("bad", "0A1B2C3D-0000-4000-8000-00000000000").error().code, -32034);
    EXPECT_EQ(session_directory_name("bad", "0A1B2C3D-0000-4000-8000-000000000000").error().code, -32035);
    auto parsed = parse_session_directory_name("2025-03-04T05-06-07_0a1b2c3d");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->started_at, "2025-03-04T05:06:07Z");
    EXPECT_EQ(parsed->short_id, "0a1b2c3d");
    for (std::string_view bad : {"2025-03-04T03-06-07_0A1B2C3D", "2025-3-04T03-06-07_0a1b2c3d",
                                 "2025-03-04T03-06-07-0a1b2c3d", "2025-02-30T03-06-07_0a1b2c3d",
                                 "2025-03-04T03-06-07_0a1b2c3", "2025-03-04T03-06-07_0a1b2c3dd"}) {
        EXPECT_EQ(parse_session_directory_name(bad).error().code, -32036) << bad;
    }
}

TEST(ResolveLogChannelCommand, AnswersResultOrError) {
    testing_support::TestCore test;
    EXPECT_EQ(test.core.handle(R"({"command":"diagnostics.resolveLogChannel","payload":["vcs/git",1]})"),
              R"({"id":null,"ok":true,"data":{"result":{"category":"git","relativePath":"vcs/git~1.log"}}})");
    EXPECT_EQ(test.core.handle(R"({"command":"diagnostics.resolveLogChannel","payload":{"channel":"nope"}})"),
              R"({"id":null,"ok":true,"data":{"error":{"code":-32031,"reason":"Unknown channel root"}}})");
    EXPECT_EQ(test.core.handle(
                  R"({"command":"diagnostics.resolveLogChannel","payload":{"channel":"app","rotationIndex":-1}})"),
              R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid log channel request"}})");
}

}  // namespace
}  // namespace ombly::diagnostics::channel

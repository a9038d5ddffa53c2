// The first decisions of start-up and the generated context it builds.
#include <gtest/gtest.h>

#include "askpass/askpass_role.h"
#include "context/generated_context.h"

namespace ombly::desktop {
namespace {

TEST(AskpassRole, TheFlagOrTheModeWithOneArgument) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        const char* mode;
        std::optional<std::string> prompt;
    };
    const Case cases[] = {
        {{"desk", "--ombly-git-askpass"}, nullptr, ""},
        {{"desk", "--ombly-git-askpass", "Password:", "extra"}, nullptr, "Password:"},
        {{"desk", "x", "--ombly-git-askpass"}, nullptr, std::nullopt},
        {{"desk", "Password:"}, "1", "Password:"},
        {{"desk"}, "1", std::nullopt},
        {{"desk", "a", "b"}, "1", std::nullopt},
        {{"desk", "a"}, "true", std::nullopt},
        {{"desk", "a"}, "01", std::nullopt},
        {{"desk", "a"}, " 1", std::nullopt},
        {{"desk", "--ombly-git-askpass", "flag wins"}, "1", "flag wins"},
        {{"desk", "--OMBLY-GIT-ASKPASS"}, nullptr, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(askpass_prompt(c.args, c.mode), c.prompt) << c.args.size();
    EXPECT_EQ(run_askpass_helper("Password:"), 1);
}

TEST(GeneratedContext, HoldsTheConfigurationAsWritten) {
    auto context = build_generated_context(gui::AssetTable{});
    ASSERT_TRUE(context) << context.error();
    const ApplicationConfig& config = context->config;
    EXPECT_EQ(config.identifier, "app.ombly.windows");
    EXPECT_EQ(config.version, "0.6.7");
    ASSERT_EQ(config.windows.size(), 1u);
    const WindowDefinition& main = config.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_TRUE(main.create);
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.title, "Ombly");
    EXPECT_EQ(main.width, 1200);
    EXPECT_EQ(main.min_height, 480);
    EXPECT_FALSE(main.decorations);
    EXPECT_TRUE(main.shadow);
    const json::Value* updater = config.plugins.find("updater");
    ASSERT_TRUE(updater && updater->is_object());
    EXPECT_EQ(updater->as_object().at_index(0).key, "pubkey");
    EXPECT_EQ(updater->as_object().at_index(0).value.as_string().size(), 152u);
    EXPECT_TRUE(updater->find("endpoints")->is_array());
    EXPECT_EQ(config.build.dev_url->port, "1420");
    EXPECT_EQ(context->package.version.text(), "0.6.7");
    EXPECT_EQ(context->icon.rgba.size(), 1024u);
    EXPECT_EQ(config.security.capabilities, (std::vector<std::string>{"main-capability", "plugin-web-capability"}));
}

}  // namespace
}  // namespace ombly::desktop

#include "platform/gui/deep_link.h"

namespace ombly::desktop {
namespace {

TEST(DeepLinks, DesktopEntryNamesEverySchemeAndQuotesThePath) {
    const std::string entry = gui::deep_link_desktop_entry("Ombly", "/opt/my $app/ombly_desk", {"ombly-link", "x"});
    EXPECT_NE(entry.find("Exec=\"/opt/my \\$app/ombly_desk\" %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=x-scheme-handler/ombly-link;x-scheme-handler/x;\n"), std::string::npos) << entry;
    EXPECT_EQ(gui::deep_links_in({"desk", "ombly-link://open?x", "ombly-linkx:y", "/path"}, {"ombly-link"}),
              (std::vector<std::string>{"ombly-link://open?x"}));
    EXPECT_TRUE(gui::deep_links_in({"a:b"}, {}).empty());
}

}  // namespace
}  // namespace ombly::desktop

// Provider request headers, the default plugin summary and the staging-file guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/small_host_helpers.h"
#include "json/writer.h"
#include "platform/system/this_process.h"

namespace ombly::desktop {
namespace {

TEST(SmallHostHelpers, ProviderHeadersFollowAuthenticationAndProtocol) {
    auto api_key = ai_provider_headers({"k1", "apiKey", "anthropicMessages"});
    EXPECT_EQ(*api_key, (Headers{{"Accept", "application/json"}, {"x-api-key", "k1"}, {"anthropic-version", "2023-06-01"}}));
    auto bearer = ai_provider_headers({"k2", "oauth", "responses"});
    EXPECT_EQ(*bearer, (Headers{{"Accept", "application/json"}, {"Authorization", "Bearer k2"}}));
    EXPECT_EQ(*ai_provider_headers({"", "apiKey", "chatCompletions"}), (Headers{{"Accept", "application/json"}}));
    EXPECT_FALSE(ai_provider_headers({"bad\nkey", "apiKey", "responses"}));
    EXPECT_TRUE(ai_provider_headers({"tab\tkey", "apiKey", "responses"}));
}

TEST(SmallHostHelpers, DefaultPluginSummaryAndStagingGuard) {
    EXPECT_EQ(json::write(default_installed_plugin_summary(std::nullopt, "acme.go", "1.2.0")).value(),
              R"({"pluginId":"acme.go","displayName":"acme.go","version":"1.2.0","apiVersion":0,"source":"installed",)"
              R"("enabled":true,"status":"accepted","languages":[],"declaredSettings":[],"declaresTests":false})");
    EXPECT_EQ(default_installed_plugin_summary(json::Value("found"), "x", "1").as_string(), "found");

    const auto path = std::filesystem::temp_directory_path() / ("ombly-staging-" + std::to_string(platform::system::current_process_id()));
    { std::ofstream(path) << "x"; }
    { StagingFileGuard guard(path.string()); }
    EXPECT_FALSE(std::filesystem::exists(path));
    { StagingFileGuard gone(path.string()); }  // already gone: nothing to report
    { std::ofstream(path) << "x"; }
    {
        StagingFileGuard kept(path.string());
        kept.keep();
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ombly::desktop

// The permission catalogue and the access tables resolved from the program's capabilities.
#include <gtest/gtest.h>

#include "context/access_authority.h"
#include "context/access_resolution.h"
#include "context/generated_context.h"
#include "context/permission_catalogue.h"

namespace ombly::desktop {
namespace {

class AccessTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto context = build_generated_context(gui::AssetTable{});
        ASSERT_TRUE(context) << context.error();
        authority_ = context->authority;
    }
    static std::shared_ptr<AccessAuthority> authority_;
    const AccessTables& tables() const { return authority_->tables(); }
    const ManifestTable& manifests() const { return authority_->manifests(); }

    static gui::Caller app_page(std::string label) {
        return gui::Caller{label, label, "ombly://localhost/index.html", true, true};
    }
    static gui::Caller plugin_page(std::string label, std::string url) {
        return gui::Caller{label, label, std::move(url), false, true};
    }
};

std::shared_ptr<AccessAuthority> AccessTablesTest::authority_;

TEST_F(AccessTablesTest, CatalogueHoldsEveryNamespaceInByteOrderWithItsCounts) {
    std::vector<std::string> keys;
    std::size_t definitions = 0;
    for (const auto& [key, manifest] : manifests()) {
        keys.push_back(key);
        definitions += manifest.permissions.size();
    }
    const std::vector<std::string> expected = {
        "clipboard-manager", "core", "core:app", "core:event", "core:image", "core:menu", "core:path",
        "core:resources", "core:tray", "core:webview", "core:window", "declarative-web", "deep-link", "dialog", "fs",
        "http", "opener", "os", "process", "shell", "store", "updater", "window-state"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(definitions, 586u);
    EXPECT_EQ(manifests().at("core:window").permissions.size(), 156u);
    EXPECT_EQ(manifests().at("core:window").default_set->permissions.size(), 28u);
    EXPECT_EQ(manifests().at("fs").permissions.size(), 140u);
    EXPECT_EQ(manifests().at("fs").permission_sets.size(), 151u);
    EXPECT_EQ(manifests().at("fs").permissions.begin()->first, "allow-copy-file");
    EXPECT_EQ(manifests().at("fs").permissions.rbegin()->first, "write-files");
    EXPECT_EQ(manifests().at("fs").permission_sets.begin()->first, "allow-app-meta");
    EXPECT_EQ(manifests().at("fs").permission_sets.rbegin()->first, "deny-default");
    EXPECT_EQ(manifests().at("opener").permissions.size(), 7u);
    EXPECT_FALSE(manifests().at("declarative-web").default_set.has_value());
    ASSERT_TRUE(manifests().at("clipboard-manager").default_set.has_value());
    EXPECT_TRUE(manifests().at("clipboard-manager").default_set->permissions.empty());
}

TEST_F(AccessTablesTest, FileSystemDeparturesAndScopesFollowTheirRules) {
    const PermissionManifest& fs = manifests().at("fs");
    EXPECT_EQ(fs.permissions.at("allow-write-file").allowed_commands,
              (std::vector<std::string>{"write_file", "open", "write"}));
    EXPECT_EQ(fs.permissions.at("deny-write-file").denied_commands, (std::vector<std::string>{"write_file"}));
    EXPECT_FALSE(fs.permissions.at("deny-webview-data-linux").scope_allow.has_value());
    const auto& app_index = *fs.permissions.at("scope-app-index").scope_allow;
    ASSERT_EQ(app_index.size(), 5u);
    EXPECT_EQ(*app_index[0].string_at("path"), "$APPCONFIG");
    EXPECT_EQ(*app_index[4].string_at("path"), "$APPLOG");
    EXPECT_EQ(fs.permissions.at("scope-exe-index").scope_allow->size(), 1u);
    EXPECT_EQ(fs.permission_sets.at("allow-picture-meta").permissions,
              (std::vector<std::string>{"read-meta", "scope-picture-index"}));
    EXPECT_EQ(fs.permission_sets.at("deny-default").permissions,
              (std::vector<std::string>{"deny-webview-data-linux", "deny-webview-data-windows"}));
}

TEST_F(AccessTablesTest, ResolutionGivesTheGrantTableAndSixCommandScopes) {
    std::size_t grants = 0;
    for (const auto& [key, list] : tables().allowed) grants += list.size();
    EXPECT_EQ(tables().allowed.size(), 154u);
    EXPECT_EQ(grants, 195u);
    EXPECT_TRUE(tables().denied.empty());
    EXPECT_EQ(tables().allowed.at("plugin:dialog|message").size(), 3u);
    EXPECT_EQ(tables().allowed.at("plugin:fs|read_file").size(), 2u);
    const auto& fetch = tables().allowed.at("plugin:http|fetch");
    ASSERT_EQ(fetch.size(), 2u);
    EXPECT_EQ(fetch[0].scope, 1u);
    EXPECT_FALSE(fetch[1].scope.has_value());
    EXPECT_EQ(tables().allowed.at("plugin:http|fetch_send")[0].scope, 3u);
    EXPECT_EQ(tables().allowed.at("plugin:shell|open")[0].scope, 6u);
    std::vector<ScopeId> ids;
    for (const auto& [id, record] : tables().command_scopes) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<ScopeId>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tables().command_scopes.at(1).allow.size(), 12u);
    EXPECT_EQ(tables().command_scopes.at(1), tables().command_scopes.at(5));
    std::vector<std::string> globals;
    for (const auto& [ns, record] : tables().global_scopes) globals.push_back(ns);
    EXPECT_EQ(globals, (std::vector<std::string>{"fs", "opener"}));
    EXPECT_EQ(tables().global_scopes.at("opener").allow.size(), 4u);
    EXPECT_EQ(authority_->scope_cache_count(), 6u);
    for (const auto& [key, list] : tables().allowed) EXPECT_EQ(key.find("plugin:os|"), std::string::npos) << key;
}

TEST_F(AccessTablesTest, WindowsOfTheProgramReachTheirCommandsOnlyFromTheirOwnPages) {
    struct Case {
        const char* key;
        gui::Caller caller;
        bool allowed;
    };
    const Case cases[] = {
        {"plugin:window|set_title", app_page("main"), true},
        {"plugin:window|set_title", app_page("workspace-3"), true},
        {"plugin:window|set_title", app_page("mainx"), false},
        {"plugin:window|set_title", app_page("workspace3"), false},
        {"plugin:window|set_title", plugin_page("plugin-web-a", "ombly-plugin://a/index.html"), false},
        {"plugin:window|set_title", plugin_page("main", "https://example.com/"), false},
        {"plugin:window|create", app_page("main"), false},
        {"plugin:window|set_size", app_page("main"), false},
        {"plugin:os|platform", app_page("main"), false},
        {"plugin:window|setTitle", app_page("main"), false},
        {"plugin:declarative-web|request", plugin_page("plugin-web-a", "ombly-plugin://a/page.html"), true},
        {"plugin:declarative-web|request", app_page("main"), false},
        {"plugin:declarative-web|request", app_page("plugin-web-a"), false},
        {"plugin:declarative-web|request", plugin_page("plugin-web-a", "https://evil.example/"), false},
        {"plugin:declarative-web|request", plugin_page("workspace-1", "ombly-plugin://a/page.html"), false},
        {"plugin:event|listen", plugin_page("plugin-web-a", "ombly-plugin://a/page.html"), false},
        {"plugin:fs|read_file", plugin_page("plugin-web-a", "ombly-plugin://a/page.html"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(authority_->check(c.key, c.caller).allowed, c.allowed)
            << c.key << " from " << c.caller.window_label << " at " << c.caller.page_url;
}

TEST_F(AccessTablesTest, AdmittedCallsReceiveTheirScopes) {
    const AccessDecision fetch = authority_->check("plugin:http|fetch", app_page("main"));
    ASSERT_TRUE(fetch.allowed);
    ASSERT_EQ(fetch.command_scopes.size(), 1u);
    EXPECT_EQ(fetch.command_scopes[0], &tables().command_scopes.at(1));
    EXPECT_EQ(fetch.global_scope, nullptr);
    const AccessDecision read = authority_->check("plugin:fs|read_file", app_page("main"));
    EXPECT_TRUE(read.command_scopes.empty());
    EXPECT_EQ(read.global_scope, &tables().global_scopes.at("fs"));
    const AccessDecision close = authority_->check("plugin:window|close", app_page("main"));
    EXPECT_TRUE(close.command_scopes.empty());
    EXPECT_EQ(close.global_scope, nullptr);

    auto url = [](std::string_view pattern, std::string_view value) {
        auto compiled = UrlPattern::compile(pattern);
        return compiled && compiled->matches(value);
    };
    EXPECT_TRUE(scope_admits(fetch, "url", "http://localhost:3000/api", url));
    EXPECT_TRUE(scope_admits(fetch, "url", "http://example.com:8080/x", url));
    EXPECT_TRUE(scope_admits(fetch, "url", "https://example.com/", url));
    EXPECT_FALSE(scope_admits(fetch, "url", "ftp://example.com/file", url));
    const AccessDecision open = authority_->check("plugin:opener|open_url", app_page("main"));
    EXPECT_TRUE(scope_admits(open, "url", "tel:+123", url));
    EXPECT_TRUE(scope_admits(open, "url", "mailto:a@b.c", url));
    EXPECT_FALSE(scope_admits(open, "url", "file:///etc/passwd", url));
}

TEST(AccessResolution, RefusesEntriesThatNameNothing) {
    ManifestTable manifests = build_manifest_table();
    Capability broken;
    broken.identifier = "broken";
    broken.windows = {"main"};
    broken.local = true;
    broken.permissions = {{"declarative-web:default", {}}};
    EXPECT_FALSE(resolve_access({broken}, manifests));
    broken.permissions = {{"fs:allow-teleport", {}}};
    EXPECT_FALSE(resolve_access({broken}, manifests));
    broken.permissions = {{"nowhere:default", {}}};
    EXPECT_FALSE(resolve_access({broken}, manifests));
    broken.permissions = {{"clipboard-manager:default", {}}};
    auto empty = resolve_access({broken}, manifests);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->allowed.empty());
}

TEST(AccessResolution, EqualScopeValuesStillTakeDistinctIds) {
    ManifestTable manifests = build_manifest_table();
    Capability cap;
    cap.identifier = "twice";
    cap.windows = {"main"};
    cap.local = true;
    cap.permissions = {{"shell:allow-open", {ScopeValue::entry("validator", "x")}},
                       {"shell:allow-open", {ScopeValue::entry("validator", "x")}}};
    auto tables = resolve_access({cap}, manifests);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->command_scopes.size(), 2u);
    ASSERT_EQ(tables->allowed.at("plugin:shell|open").size(), 2u);
    EXPECT_EQ(tables->allowed.at("plugin:shell|open")[1].scope, 2u);
}

}  // namespace
}  // namespace ombly::desktop

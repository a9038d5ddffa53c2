#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build/canonical_property_keys.h"
#include "debug/path_mapping_lists.h"
#include "execution/generated_run_configuration.h"
#include "git/staged_index_entries.h"
#include "json/reader.h"
#include "json/writer.h"
#include "plugins/document_json.h"
#include "process/sweep_selection.h"
#include "project_generators/output_paths.h"
#include "toolchain/definition_lookups.h"

namespace ombly {
namespace {

json::Value parsed(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

std::string compact(const json::Value& value) {
    auto written = json::write(value);
    return written ? *written : std::string("<unwritable>");
}

TEST(StagedIndexEntries, GroupsSelectedRecordsByPathInListingOrder) {
    using namespace std::string_literals;
    const std::string listing = "100644 aaa 1\tsrc/a.txt\0"s
                                "100644 bbb 2\tsrc/a.txt\0"s
                                "100644 ccc 0\tother.txt\0"s
                                "broken record\0"s
                                "100644 ddd 0\tname\twith tab"s;  // no final NUL
    const std::set<std::string, std::less<>> selected = {"src/a.txt", "name\twith tab", "absent"};
    const auto entries = git::staged_index_entries_by_path(listing, selected);
    EXPECT_EQ(entries, (git::StagedEntriesByPath{
                           {"name\twith tab", {"100644 ddd 0\tname\twith tab"}},
                           {"src/a.txt", {"100644 aaa 1\tsrc/a.txt", "100644 bbb 2\tsrc/a.txt"}},
                       }));
    EXPECT_EQ(git::staged_index_entries_by_path(listing + '\0', selected), entries);
    EXPECT_TRUE(git::staged_index_entries_by_path("", selected).empty());
    EXPECT_TRUE(git::staged_index_entries_by_path(listing, {}).empty());
}

TEST(ToolchainDefinitions, IndexesByIdAndLaterEntriesWin) {
    const auto index = toolchain::definition_index(parsed(R"({"definitions":[
        {"definition":{"id":"jdk","v":1}}, {"definition":{"id":7}}, {"other":1}, 3,
        {"definition":{"id":"node"}}, {"definition":{"id":"jdk","v":2}}]})"));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(compact(index.at("jdk")), R"({"id":"jdk","v":2})");
    EXPECT_TRUE(toolchain::definition_index(parsed(R"({"definitions":{"a":1}})")).empty());
    EXPECT_TRUE(toolchain::definition_index(parsed(R"({})")).empty());
}

TEST(ToolchainDefinitions, DiscoveryEntriesApplyByPlatformList) {
    const json::Value definition = parsed(R"({"discovery":[
        {"n":"both","platforms":["windows","linux"]}, {"n":"none","platforms":[]}, {"n":"all"},
        {"n":"text","platforms":"windows"}, "plain"]})");
    auto names = [&](std::string_view platform) {
        std::string out;
        for (const json::Value& entry : toolchain::discovery_entries_for_platform(definition, platform)) {
            out += (entry.is_object() ? entry.find("n")->as_string() : entry.as_string()) + " ";
        }
        return out;
    };
    EXPECT_EQ(names("windows"), "both all plain ");
    EXPECT_EQ(names("linux"), "both all plain ");
    EXPECT_EQ(names("macos"), "all plain ");
}

TEST(PluginDocuments, CollectsStringValuesInDocumentOrder) {
    std::vector<std::string> found;
    plugins::collect_strings(parsed(R"({"${a}":1,"x":["p",{"y":["q","p"],"z":null}],"w":"r"})"), found);
    EXPECT_EQ(found, (std::vector<std::string>{"p", "q", "p", "r"}));
    found.clear();
    plugins::collect_strings(parsed(R"({"${workspaceState}":1,"b":true})"), found);
    EXPECT_TRUE(found.empty());
}

TEST(PluginDocuments, AllowedKeysAndChangeFlags) {
    EXPECT_TRUE(plugins::has_only_allowed_keys(parsed("{}"), plugins::kPendingInstanceKeys));
    EXPECT_FALSE(plugins::has_only_allowed_keys(parsed("[]"), plugins::kPendingInstanceKeys));
    EXPECT_TRUE(plugins::has_only_allowed_keys(parsed(R"({"root":".","state":"stale"})"), plugins::kPendingInstanceKeys));
    EXPECT_FALSE(plugins::has_only_allowed_keys(parsed(R"({"root":".","model":{}})"), plugins::kPendingInstanceKeys));
    EXPECT_EQ(plugins::known_change_flags(parsed(R"(["locked","strange",3,{},"locked","treeConflict"])")),
              (std::vector<std::string>{"locked", "locked", "treeConflict"}));
}

TEST(DebugPathMappings, BuildObjectsAndPairsInMappingOrder) {
    const std::vector<debug::PathMapping> mappings = {{"C:\\src", "/app/src"}, {"C:\\lib", "/app/lib"}};
    EXPECT_EQ(compact(debug::path_mapping_objects(mappings, "localRoot", "remoteRoot")),
              R"([{"localRoot":"C:\\src","remoteRoot":"/app/src"},{"localRoot":"C:\\lib","remoteRoot":"/app/lib"}])");
    EXPECT_EQ(compact(debug::path_mapping_pairs(mappings, debug::PathMappingOrder::RemoteLocal)),
              R"([["/app/src","C:\\src"],["/app/lib","C:\\lib"]])");
    EXPECT_EQ(compact(debug::path_mapping_pairs(mappings, debug::PathMappingOrder::LocalRemote)),
              R"([["C:\\src","/app/src"],["C:\\lib","/app/lib"]])");
    EXPECT_EQ(compact(debug::path_mapping_pairs({}, debug::PathMappingOrder::LocalRemote)), "[]");
}

TEST(CanonicalPropertyKeys, SegmentsAreTrimmedKebabLowerCase) {
    auto key = [](std::string_view name) {
        std::string joined;
        for (const std::string& segment : build::canonical_property_segments(name)) {
            joined += (joined.empty() ? "" : ".") + segment;
        }
        return joined;
    };
    EXPECT_EQ(key("server.servletPath"), "server.servlet-path");
    // Every capital is its own word, also in a word of capitals.
    EXPECT_EQ(key("SERVER.Port"), "s-e-r-v-e-r.port");
    EXPECT_EQ(key("my_prop"), "my-prop");
    EXPECT_EQ(key("_Foo"), "--foo");
    EXPECT_EQ(key("myURL"), "my-u-r-l");
    EXPECT_EQ(key("spring . main"), "spring.main");
    EXPECT_EQ(key("a b"), "a b");
    EXPECT_EQ(key("gr\xC3\xBC\xC3\x9F" "\xC3\x84rger"), "gr\xC3\xBC\xC3\x9F-\xC3\xA4rger");
    EXPECT_EQ(build::canonical_property_segments(""), std::vector<std::string>{""});
    EXPECT_EQ(build::canonical_property_segments("a."), (std::vector<std::string>{"a", ""}));
}

TEST(SweepSelection, SelectsOwnUnprotectedEntriesInScope) {
    using process::SweepEntry;
    const std::vector<SweepEntry> entries = {
        {std::nullopt, "run", 1, 10},           // no owning session
        {"other", "run", 2, 20},                // another session
        {"me", "run", 3, 30},                   // excluded by process id
        {"me", "run", 4, 40},                   // protected identity
        {"me", "run", 4, 41},                   // same id, other identity
        {"me", std::nullopt, 5, 50},            // no scope
        {"me", "terminal", 6, 60},
    };
    process::SweepSelection selection{"me", {3}, {{4, 40}, {3, 99}}, std::nullopt};
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const SweepEntry& entry : process::select_for_sweep(entries, selection)) out.push_back(entry.process_id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{4, 5, 6}));
    selection.allowed_scopes = std::vector<std::string>{"run"};
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{4}));
    selection.allowed_scopes = std::vector<std::string>{};
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{}));
}

TEST(GeneratorOutputPaths, DotFileComponentsAreRenamed) {
    EXPECT_EQ(project_generators::with_dot_file_components("dot-gitignore"), ".gitignore");
    EXPECT_EQ(project_generators::with_dot_file_components("config/dot-env/app.yml"), "config/.env/app.yml");
    EXPECT_EQ(project_generators::with_dot_file_components("dot-"), "dot-");
    EXPECT_EQ(project_generators::with_dot_file_components("Dot-x/my-dot-file"), "Dot-x/my-dot-file");
    EXPECT_EQ(project_generators::with_dot_file_components("a//dot-x"), "a//.x");
    EXPECT_EQ(project_generators::with_dot_file_components(""), "");
}

TEST(GeneratorOutputPaths, OnlyApplicableRenderedEntriesGiveOutputPaths) {
    using project_generators::TemplatePart;
    project_generators::OutputPathServices services;
    services.conditions_met = [](const std::optional<std::vector<Condition>>& when, const json::Value*) {
        return !when || when->empty() || when->front().field != "skip";
    };
    services.split_template = [](std::string_view text) -> std::optional<std::vector<TemplatePart>> {
        if (text == "unreadable") return std::nullopt;
        return std::vector<TemplatePart>{{std::string(text), false}};
    };
    services.render = [](const json::Value&, std::span<const TemplatePart> parts) -> std::optional<std::string> {
        if (parts.front().text == "unrenderable") return std::nullopt;
        return parts.front().text == "empty" ? "" : parts.front().text;
    };
    const std::vector<project_generators::FileEntry> entries = {
        {"a.txt", std::nullopt},
        {"skipped.txt", std::vector<Condition>{Condition{"skip", std::nullopt, std::nullopt, std::nullopt}}},
        {"unreadable", std::nullopt},
        {"unrenderable", std::nullopt},
        {"empty", std::nullopt},
        {"b.txt", std::vector<Condition>{}},
    };
    EXPECT_EQ(project_generators::applicable_output_paths(entries, json::Value(json::Object{}), services),
              (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(GeneratedRunConfigurations, IdsAreStableAndTakenOrInvalidOnesSkipped) {
    using execution::RunConfigurationCandidate;
    json::Object rest;
    rest.append_new("id", json::Value("stale"));
    rest.append_new("mainClass", json::Value("App"));
    const std::vector<RunConfigurationCandidate> candidates = {
        {"java.main", "App", "api", rest},
        {"java.main", "App", ".", {}},
        {"java.main", "App", "./", {}},
        {"java.main", "Taken", ".", {}},
        {"java.main", "Invalid", ".", {}},
    };
    EXPECT_EQ(execution::generated_configuration_id(candidates[0]), "java.main:api/App");
    EXPECT_EQ(execution::generated_configuration_id(candidates[1]), "java.main:App");
    EXPECT_EQ(execution::generated_configuration_id(candidates[2]), "java.main:.//App");
    const std::set<std::string, std::less<>> taken = {"java.main:Taken"};
    const auto generated = execution::generate_run_configurations(
        candidates, taken, [](const json::Value& configuration) { return configuration.find("name")->as_string() != "Invalid"; });
    ASSERT_EQ(generated.size(), 3u);
    EXPECT_EQ(compact(generated[0]), R"({"id":"java.main:api/App","name":"App","provider":"java.main","mainClass":"App"})");
    EXPECT_EQ(compact(generated[1]), R"({"id":"java.main:App","name":"App","provider":"java.main"})");
}

TEST(GeneratedRunConfigurations, CountsJavaMainConfigurationsWithoutMainClass) {
    const json::Value list = parsed(R"([
        {"provider":"java.main","extensions":{"maven":{"mainClass":"a.App"}}},
        {"provider":"java.main","extensions":{"maven":{"mainClass":"  "}}},
        {"provider":"java.main","extensions":{"maven":{"mainClass":3}}},
        {"provider":"java.main"},
        {"provider":"maven.goal","extensions":{}}])");
    EXPECT_EQ(execution::count_missing_main_classes(list.as_array()), 3u);
}

}  // namespace
}  // namespace ombly

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"
#include "wire/capability_tests.h"
#include "wire/git_workspace_rules.h"
#include "wire/manifest_rules.h"
#include "wire/statement_lookups.h"

namespace ombly {
namespace {

std::vector<json::Value> list_of(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? value->as_array() : std::vector<json::Value>{};
}

json::Value value_of(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

TEST(StatementLookups, MatchKindsAndValuesDeeply) {
    const auto list = list_of(R"([7,{"kind":"command","command":{"argv":["java","-version"]}},
        {"kind":"setting","layer":"user"},{"kind":"toolchain","scope":"project","id":"jdk"}])");
    EXPECT_TRUE(has_command_statement(list, value_of(R"({"argv":["java","-version"]})")));
    EXPECT_FALSE(has_command_statement(list, value_of(R"({"argv":["java"]})")));
    EXPECT_FALSE(has_environment_statement(list));
    EXPECT_FALSE(has_global_setting_statement(list));
    EXPECT_TRUE(has_project_toolchain_statement(list));
    const json::Value* entry = find_project_scope_entry(list);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry->find("id"), json::Value("jdk"));
    // A missing key reads as null.
    EXPECT_TRUE(has_command_statement(list_of(R"([{"kind":"command"}])"), json::Value()));
}

TEST(StatementLookups, BuildExtensionsCompareWithoutUserArguments) {
    const auto list = list_of(R"([{"provider":"build.provider","extensions":{"build":{"task":"t","userArguments":["-x"]}}}])");
    EXPECT_TRUE(has_build_provider_extension(list, value_of(R"({"task":"t"})")));
    EXPECT_FALSE(has_build_provider_extension(list, value_of(R"({"task":"u"})")));
    EXPECT_FALSE(has_build_provider_extension(list_of(R"([{"provider":"other","extensions":{"build":1}}])"),
                                              json::Value(1)));
}

TEST(StatementLookups, EntriesWithoutIdMatchAnObjectWithoutId) {
    const auto list = list_of(R"([{"id":"a"},{"id":null,"n":1},{"n":2}])");
    const json::Value* found = find_entry_with_same_id(list, value_of(R"({"name":"x"})"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found->find("n"), json::Value(1));
    EXPECT_EQ(find_entry_with_same_id(list, value_of(R"({"id":"a"})")), &list[0]);
    EXPECT_EQ(find_entry_with_same_id(list, value_of(R"({"id":"b"})")), nullptr);
}

TEST(CapabilityTests, MatchOnlyTheExactName) {
    const std::vector<std::string> declared = {"omblybuild", "omblyFunctions ", "omblyRunPreparation"};
    EXPECT_FALSE(has_build_capability(declared));
    EXPECT_FALSE(has_functions_capability(declared));
    EXPECT_TRUE(has_run_preparation_capability(declared));
    EXPECT_FALSE(has_debug_preparation_capability(declared));
}

TEST(ManifestRules, TemplatesUseTheTestNameOnlyWhenTheyParse) {
    EXPECT_TRUE(uses_test_name_variable(std::vector<std::string>{"-Dtest=${testName}"}));
    EXPECT_TRUE(uses_test_name_variable(std::vector<std::string>{"${file}", "--filter ${testName:regex}"}));
    EXPECT_FALSE(uses_test_name_variable(std::vector<std::string>{"${testName} ${unknown}"}));
    EXPECT_FALSE(uses_test_name_variable(std::vector<std::string>{"${testName"}));
    EXPECT_FALSE(uses_test_name_variable(std::vector<std::string>{"${fileDirectory}"}));
}

TEST(ManifestRules, SelectorOptionsNeedValidUniqueValuesAndLabels) {
    const std::string long_value(129, 'a');
    const std::string long_label(257, 'x');
    EXPECT_FALSE(has_invalid_selector_option(std::vector<SelectorOptionText>{{"a.b_c-1", "A"}, {"b", "B"}}));
    EXPECT_TRUE(has_invalid_selector_option(std::vector<SelectorOptionText>{{long_value, "A"}}));
    EXPECT_TRUE(has_invalid_selector_option(std::vector<SelectorOptionText>{{"a b", "A"}}));
    EXPECT_TRUE(has_invalid_selector_option(std::vector<SelectorOptionText>{{"a", "  \t"}}));
    EXPECT_TRUE(has_invalid_selector_option(std::vector<SelectorOptionText>{{"a", "A"}, {"a", "B"}}));
    EXPECT_TRUE(has_invalid_selector_option(std::vector<SelectorOptionText>{{"a", long_label}}));
}

TEST(ManifestRules, ReferencesActionsSegmentsResourcesAndFieldGroups) {
    const DeclaredNames declared = {"a", "b"};
    EXPECT_FALSE(has_undeclared_or_repeated_reference(std::vector<std::string>{"a", "b"}, &declared));
    EXPECT_TRUE(has_undeclared_or_repeated_reference(std::vector<std::string>{"a", "a"}, &declared));
    EXPECT_TRUE(has_undeclared_or_repeated_reference(std::vector<std::string>{"c"}, &declared));
    EXPECT_TRUE(has_undeclared_or_repeated_reference(std::vector<std::string>{"a"}, nullptr));
    EXPECT_FALSE(has_undeclared_or_repeated_reference(std::vector<std::string>{}, nullptr));

    const std::vector<DeclaredAction> actions = {{"go", ActionKind::Invoke, false}, {"pick", ActionKind::Invoke, true}};
    EXPECT_TRUE(has_invoke_action(actions, "go"));
    EXPECT_FALSE(has_invoke_action(actions, "pick"));
    EXPECT_TRUE(has_selection_action(actions, "pick"));
    EXPECT_FALSE(has_selection_action(actions, "none"));

    EXPECT_TRUE(are_safe_relative_segments(std::vector<std::string>{"a", "..."}));
    EXPECT_TRUE(are_safe_relative_segments(std::vector<std::string>{}));
    EXPECT_FALSE(are_safe_relative_segments(std::vector<std::string>{"a", ""}));
    EXPECT_FALSE(are_safe_relative_segments(std::vector<std::string>{"a\\b"}));

    const std::vector<DeclaredResource> resources = {{"opt", false}, {"jdk", true}, {"node", true}};
    const DeclaredNames provided = {"jdk"};
    EXPECT_EQ(find_missing_required_resource(resources, &provided), "node");
    EXPECT_EQ(find_missing_required_resource(resources, nullptr), "jdk");

    EXPECT_EQ(find_disallowed_field_property(std::vector<std::string>{"options", "presentation"}, "multiSelect"),
              "presentation");
    EXPECT_EQ(find_disallowed_field_property(std::vector<std::string>{"optional", "runtime"}, "runtime"), std::nullopt);
    EXPECT_EQ(find_disallowed_field_property(std::vector<std::string>{"colour"}, "text"), "colour");
}

TEST(GitRules, ObjectIdsAndPathSegments) {
    const std::string id40(40, 'A');
    std::string with_g(39, 'a');
    with_g.push_back('g');
    EXPECT_TRUE(are_git_object_ids(std::vector<std::string>{id40, std::string(64, 'f')}));
    EXPECT_FALSE(are_git_object_ids(std::vector<std::string>{std::string(39, 'a')}));
    EXPECT_FALSE(are_git_object_ids(std::vector<std::string>{with_g}));
    EXPECT_TRUE(are_git_object_ids(std::vector<std::string>{}));

    EXPECT_TRUE(has_forbidden_path_segment(std::vector<std::string>{"a:b"}));
    EXPECT_TRUE(has_forbidden_path_segment(std::vector<std::string>{".."}));
    EXPECT_FALSE(has_forbidden_path_segment(std::vector<std::string>{"..."}));
}

TEST(GitRules, LineValuesTakeTheFirstMatchingLine) {
    const std::vector<std::string> lines = {"branch.oid abc", "branch.head", "branch.head main", "branch.upstream o/m"};
    auto head = find_line_value(lines, "branch.head");
    ASSERT_TRUE(head.has_value());
    EXPECT_FALSE(head->value.has_value());
    auto oid = find_line_value(lines, "branch.oid");
    ASSERT_TRUE(oid && oid->value);
    EXPECT_EQ(*oid->value, "abc");
    EXPECT_FALSE(find_line_value(lines, "branch").has_value());
}

TEST(GitRules, LocalBranchesWithoutUpstreamAreVisitedInOrder) {
    std::vector<git::GitReferenceEntry> references(4);
    references[0].kind = "local";
    references[0].upstream_short_name = "origin/a";
    references[1].kind = "local";
    references[2].kind = "remote";
    references[3].kind = "local";
    std::vector<std::size_t> visited;
    for (std::size_t at = next_local_reference_without_upstream(references, 0); at < references.size();
         at = next_local_reference_without_upstream(references, at + 1)) {
        visited.push_back(at);
    }
    EXPECT_EQ(visited, (std::vector<std::size_t>{1, 3}));
}

TEST(GitRules, SensitiveFilesAndExecutableNames) {
    EXPECT_TRUE(has_sensitive_file(std::vector<std::string>{"C:\\work\\app\\.ENV.local"}));
    EXPECT_TRUE(has_sensitive_file(std::vector<std::string>{"certs/Server.PEM"}));
    EXPECT_TRUE(has_sensitive_file(std::vector<std::string>{"home/.credentials.json"}));
    EXPECT_TRUE(has_sensitive_file(std::vector<std::string>{"ok.txt", "keys/ID_RSA"}));
    EXPECT_FALSE(has_sensitive_file(std::vector<std::string>{".environment", "env", "a.pe", ".pem/readme"}));

    const std::vector<std::string> names = {"java.exe", "java"};
    EXPECT_TRUE(has_matching_executable_name(names, "C:\\jdk\\bin\\JAVA.EXE"));
    EXPECT_TRUE(has_matching_executable_name(names, "/usr/bin/java"));
    EXPECT_FALSE(has_matching_executable_name(names, "/usr/bin/javac"));
    EXPECT_FALSE(has_matching_executable_name(names, "/usr/bin/jav\xFF"));
}

TEST(WorkspaceRules, ManualIndexEntriesAreSortedOnce) {
    const auto entries = manual_index_entries(std::vector<std::string>{"b", "a", "b"});
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a", "manual"}, {"b", "manual"}}));
}

}  // namespace
}  // namespace ombly

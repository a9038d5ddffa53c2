#include <gtest/gtest.h>

#include "core_fixture.h"
#include "json/reader.h"
#include "json/writer.h"
#include "workspace_fixture.h"
#include "workspace/requests.h"

namespace ombly {
namespace {

std::string details_of(Core& core, const std::string& command, const std::string& payload) {
    const json::Value answer = testing_support::call_core(core, command, payload);
    const json::Value* message = answer.at_pointer("/error/message");
    const json::Value* details = answer.at_pointer("/error/details");
    if (!message) return "(accepted)";
    return message->as_string() + (details ? " | " + details->as_string() : std::string());
}

TEST(WorkspaceRequests, DecodeSearchRequestsByKeyAndPosition) {
    testing_support::TestCore test;
    auto object = codec::decode<workspace::SearchRequest>(json::parse(R"({"root":"/r","query":"q","ROOT":5})").value());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->max_results, 200u);
    EXPECT_FALSE(object->max_file_results);
    auto array = codec::decode<workspace::SearchRequest>(json::parse(R"([[],"/r",[],"q"])").value());
    ASSERT_TRUE(array);
    EXPECT_EQ(array->query, "q");
    struct Case {
        const char* payload;
        const char* expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {R"({"query":"q"})", "Invalid search request | missing field `root`"},
             {R"({})", "Invalid search request | missing field `root`"},
             {R"({"root":"/r","query":"q","maxResults":null})",
              "Invalid search request | invalid type: unit value, expected u64"},
             {R"({"root":"/r","query":"q","maxResults":-1})",
              "Invalid search request | invalid value: integer `-1`, expected u64"},
             {R"({"root":"/r","query":"q","caseSensitive":"true"})",
              "Invalid search request | invalid type: string \"true\", expected a boolean"},
             {R"([[],"/r"])", "Invalid search request | invalid length 3, expected struct SearchRequest with 15 elements"},
         }) {
        EXPECT_EQ(details_of(test.core, "workspace.search", c.payload), c.expected) << c.payload;
    }
}

TEST(WorkspaceRequests, DecodePageKeysBeforeSearchKeys) {
    testing_support::TestCore test;
    EXPECT_EQ(details_of(test.core, "workspace.searchEverywhere", R"({"root":1,"pageSize":"2"})"),
              "Invalid Search Everywhere request | invalid type: string \"2\", expected u64");
    EXPECT_EQ(details_of(test.core, "workspace.searchEverywhere", R"([[],"/r",[],"q"])"),
              "Invalid Search Everywhere request | invalid type: sequence, expected struct SearchPageRequest");
}

TEST(WorkspaceRequests, DecodeIndexingRequests) {
    testing_support::TestCore test;
    EXPECT_EQ(
        details_of(test.core, "workspace.configureIndexing", R"({"gitIgnoreEnabled":"true","refresh":1,"root":"/"})"),
        "Invalid indexing policy | invalid type: integer `1`, expected a boolean");
    EXPECT_EQ(details_of(test.core, "workspace.configureIndexing", R"({"gitIgnoreEnabled":"true"})"),
              "Invalid indexing policy | missing field `root`");
    EXPECT_EQ(details_of(test.core, "workspace.configureIndexing",
                         R"({"root":"/","includedDirectories":[],"gitIgnoreEnabled":true})"),
              "Invalid indexing policy | missing field `manualExcludedDirectories`");
    EXPECT_EQ(details_of(test.core, "workspace.refreshIndexing", R"(["/","A",7])"), "Indexing workspace closed");
    EXPECT_EQ(details_of(test.core, "workspace.refreshIndexing", R"(["/",7,"A"])"),
              "Invalid indexing refresh | invalid type: integer `7`, expected a string");
    EXPECT_EQ(details_of(test.core, "workspace.releaseIndexing", R"({"root":"/","revision":7.0})"),
              "Invalid indexing release | invalid type: floating point `7.0`, expected u64");
}

TEST(WorkspaceRequests, DecodeChangeFiltersInTwoForms) {
    auto paths = workspace::decode_change_filter_request(json::parse(R"(["a","b"])").value());
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->paths.size(), 2u);
    auto rules = workspace::decode_change_filter_request(json::parse(R"({"paths":[],"hiddenFilePatterns":["!x"]})").value());
    ASSERT_TRUE(rules);
    for (const char* refused : {R"({})", R"({"paths":null})", R"([1])", R"("a")", R"([["a"],["b"]])"}) {
        auto decoded = workspace::decode_change_filter_request(json::parse(refused).value());
        ASSERT_FALSE(decoded) << refused;
        EXPECT_EQ(decoded.error().description,
                  "data did not match any variant of untagged enum WorkspaceChangeFilterRequest");
    }
}

}  // namespace
}  // namespace ombly

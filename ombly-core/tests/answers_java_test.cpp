#include <gtest/gtest.h>

#include <string>

#include "codec/codec.h"
#include "debug/launch_configuration.h"
#include "java/launch_responses.h"
#include "java/source_responses.h"
#include "java/workspace_responses.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersJava, SourceAnswers) {
    EXPECT_EQ(text(encode_java_source_definition(std::nullopt)), "null");
    EXPECT_EQ(text(encode_java_source_definition(JavaSourceDefinitionResponse{12, 4})), R"({"line":12,"utf16Column":4})");
    EXPECT_EQ(text(encode_java_class_name_response("com.example.App")), R"({"className":"com.example.App"})");
    EXPECT_EQ(text(encode_java_structure_response({})), R"({"foldRegions":[],"inlayHints":[],"syntaxHighlights":[]})");
    JavaStructureResponse structure{.fold_regions = {{"imports", 2, 5, 20, 80}},
                                    .inlay_hints = {{3, 10, "name:"}},
                                    .syntax_highlights = {{0, 7, "keyword"}}};
    EXPECT_EQ(text(encode_java_structure_response(structure)),
              R"({"foldRegions":[{"kind":"imports","startLine":2,"endLine":5,"hiddenStart":20,"hiddenLength":80}],)"
              R"("inlayHints":[{"line":3,"utf16Column":10,"label":"name:"}],)"
              R"("syntaxHighlights":[{"utf16Start":0,"utf16Length":7,"role":"keyword"}]})");
    EXPECT_EQ(text(encode_java_code_vision_response({{1, 2, "run", 0}})),
              R"({"hints":[{"line":1,"utf16Column":2,"symbol":"run","usageCount":0}]})");
    EXPECT_EQ(text(encode_java_server_port(std::nullopt)), R"({"port":null})");
    EXPECT_EQ(text(encode_java_server_port(8080)), R"({"port":8080})");
}

TEST(AnswersJava, SelectionAndLaunchPlans) {
    EXPECT_EQ(text(encode_java_selection({})), R"({"id":null,"warning":null})");
    EXPECT_EQ(text(encode_java_selection({"jdk-21", "Java 17 is required"})),
              R"({"id":"jdk-21","warning":"Java 17 is required"})");
    EXPECT_EQ(text(encode_java_launch_command_plan(launch_plan::Direct{})), R"({"kind":"direct"})");
    EXPECT_EQ(text(encode_java_launch_command_plan(launch_plan::Argfile{{"java", "@/tmp/args"}, "-cp \"a b\"\n"})),
              R"({"kind":"argfile","arguments":["java","@/tmp/args"],"argfileContents":"-cp \"a b\"\n"})");
}

TEST(AnswersJava, TestLaunchConfigurationKeepsArgumentOrder) {
    debug::DebugLaunchConfiguration configuration{.name = "Debug AppTest"};
    configuration.arguments = {{"mainClass", json::Value("Runner")}, {"args", json::Value(json::Array{})}};
    EXPECT_EQ(text(debug::encode_java_test_debug_launch_configuration(configuration)),
              R"({"name":"Debug AppTest","request":"launch","arguments":{"mainClass":"Runner","args":[]},"steppingFilters":null})");
    configuration.request = DebugRequestKind::Attach;
    configuration.stepping_filters = debug::DebugSteppingFilters{};
    EXPECT_EQ(text(debug::encode_java_test_debug_launch_configuration(configuration)),
              R"({"name":"Debug AppTest","request":"attach","arguments":{"mainClass":"Runner","args":[]},)"
              R"("steppingFilters":{"classNameFilters":[],"skipSynthetics":false,"skipStaticInitializers":false,)"
              R"("skipConstructors":false,"hideFilteredStackFrames":false}})");
}

TEST(AnswersJava, LaunchConfigurationDecodes) {
    struct Case {
        const char* input;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"request":"launch","name":"n","extra":1})", nullptr},
        {R"({})", "missing field `name`"},
        {R"({"name":"n"})", "missing field `request`"},
        {R"({"name":"n","request":"run"})", "unknown variant `run`, expected `launch` or `attach`"},
        {R"({"name":"n","request":"launch","arguments":null})", "invalid type: unit value, expected a map"},
        {R"(["n"])", "invalid length 1, expected struct DebugLaunchConfiguration with 4 elements"},
        {R"(["n","attach",{"a":1},null])", nullptr},
    };
    for (const Case& c : cases) {
        auto decoded = codec::decode<debug::DebugLaunchConfiguration>(*json::parse(c.input));
        if (c.failure == nullptr) {
            EXPECT_TRUE(decoded.ok()) << c.input;
        } else {
            ASSERT_FALSE(decoded.ok()) << c.input;
            EXPECT_EQ(decoded.error().description, c.failure) << c.input;
        }
    }
}

TEST(AnswersJava, WorkspaceAnswers) {
    EXPECT_EQ(text(encode_java_workspace_policy({})), R"({"shouldStart":false,"changes":[]})");
    JavaWorkspacePolicyResponse policy{.should_start = true, .representative_java_path = "src/A.JAVA",
                                       .changes = {{"target/x.class", JavaWorkspaceChangeKind::Ignored},
                                                   {"src/A.JAVA", JavaWorkspaceChangeKind::Source},
                                                   {"pom.xml", JavaWorkspaceChangeKind::BuildConfiguration},
                                                   {"README", JavaWorkspaceChangeKind::Other}}};
    EXPECT_EQ(text(encode_java_workspace_policy(policy)),
              R"({"shouldStart":true,"representativeJavaPath":"src/A.JAVA","changes":[{"path":"target/x.class","kind":"ignored"},)"
              R"({"path":"src/A.JAVA","kind":"source"},{"path":"pom.xml","kind":"buildConfiguration"},)"
              R"({"path":"README","kind":"other"}]})");
    EXPECT_EQ(text(encode_jdt_ls_cache_retention({30, {}})), R"({"retentionDays":30,"expiredWorkspaceKeys":[]})");
    EXPECT_EQ(text(encode_jdt_ls_workspace_fingerprint("abc")), R"({"workspaceFingerprint":"abc"})");
}

}  // namespace
}  // namespace ombly

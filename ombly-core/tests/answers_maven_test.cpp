#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "maven/project_responses.h"
#include "maven/test_and_dependency_responses.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersMaven, ScanIsNullWithoutAProject) {
    EXPECT_EQ(text(encode_maven_scan_response(std::nullopt)), "null");
    EXPECT_EQ(text(encode_maven_scan_response(maven::MavenProjectScan{.relative_path = ".", .artifact_id = "app",
                                                                      .packaging = "jar"})),
              R"({"relativePath":".","groupId":null,"artifactId":"app","version":null,"packaging":"jar","sourceRoots":[],)"
              R"("modules":[],"profiles":[],"hasWrapper":false})");
}

TEST(AnswersMaven, ScanNestsModulesWithTheirSourceRoots) {
    maven::MavenScannedModule leaf{.relative_path = "core/api", .artifact_id = "api", .packaging = "jar",
                                   .source_roots = {{"core/api/src/test/java", maven::MavenSourceRootKind::TestJava}}};
    maven::MavenScannedModule core{.relative_path = "core", .group_id = "g", .artifact_id = "core", .version = "1",
                                   .packaging = "pom", .modules = {leaf}};
    maven::MavenProjectScan scan{.relative_path = ".", .group_id = "g", .artifact_id = "root", .version = "1.0",
                                 .packaging = "pom",
                                 .source_roots = {{"src/main/java", maven::MavenSourceRootKind::MainJava},
                                                  {"target/generated-sources", maven::MavenSourceRootKind::GeneratedMain}},
                                 .modules = {core},
                                 .profiles = {{"dev", true}},
                                 .has_wrapper = true};
    EXPECT_EQ(text(encode_maven_scan_response(scan)),
              R"({"relativePath":".","groupId":"g","artifactId":"root","version":"1.0","packaging":"pom",)"
              R"("sourceRoots":[{"path":"src/main/java","kind":"mainJava"},{"path":"target/generated-sources","kind":"generatedMain"}],)"
              R"("modules":[{"relativePath":"core","groupId":"g","artifactId":"core","version":"1","packaging":"pom",)"
              R"("sourceRoots":[],"modules":[{"relativePath":"core/api","groupId":null,"artifactId":"api","version":null,)"
              R"("packaging":"jar","sourceRoots":[{"path":"core/api/src/test/java","kind":"testJava"}],"modules":[]}]}],)"
              R"("profiles":[{"id":"dev","isActiveByDefault":true}],"hasWrapper":true})");
}

TEST(AnswersMaven, PlansAndDiagnostics) {
    maven::MavenCommandPlan plan{.executable = {"project-maven"}, .arguments = {"-q", "dependency:tree"},
                                 .working_directory = "/w", .configuration_fingerprint = "sha256:ab"};
    EXPECT_EQ(text(encode_maven_plan(plan)),
              R"({"version":1,"executable":{"toolchain":"project-maven"},"arguments":["-q","dependency:tree"],)"
              R"("workingDirectory":"/w","configurationFingerprint":"sha256:ab"})");
    EXPECT_EQ(text(encode_maven_diagnostics({})), R"({"issues":[]})");
    EXPECT_EQ(text(encode_maven_diagnostics({{"/w/A.java", 3, std::nullopt, "warning", "unchecked"},
                                             {"/w/B.java", 4, 9, "error", "cannot find symbol"}})),
              R"({"issues":[{"path":"/w/A.java","line":3,"column":null,"severity":"warning","message":"unchecked"},)"
              R"({"path":"/w/B.java","line":4,"column":9,"severity":"error","message":"cannot find symbol"}]})");
}

TEST(AnswersMaven, TestResultsOmitOnlyUnknownDurations) {
    EXPECT_EQ(text(encode_maven_test_results({})),
              R"({"testsRun":0,"failures":0,"errors":0,"skipped":0,"passed":0,"success":false,"failureDetails":[],"testCases":[]})");
    maven::MavenTestResults results{.tests_run = 2, .failures = 1, .passed = 1,
                                    .failure_details = {{"AppTest.adds", "failure", "expected 2", "/w/AppTest.java", 10, std::nullopt}},
                                    .test_cases = {{"AppTest", "adds", "failed", "expected 2", 1, std::nullopt},
                                                   {"AppTest", "runs", "passed", std::nullopt, 2, 15}}};
    EXPECT_EQ(text(encode_maven_test_results(results)),
              R"({"testsRun":2,"failures":1,"errors":0,"skipped":0,"passed":1,"success":false,)"
              R"("failureDetails":[{"name":"AppTest.adds","kind":"failure","message":"expected 2","path":"/w/AppTest.java",)"
              R"("line":10,"column":null}],"testCases":[{"className":"AppTest","method":"adds","status":"failed",)"
              R"("message":"expected 2","invocations":1},{"className":"AppTest","method":"runs","status":"passed",)"
              R"("message":null,"invocations":2,"durationMillis":15}]})");
}

TEST(AnswersMaven, DependencyTreeNestsChildrenLast) {
    maven::MavenDependencyNode leaf{.module_path = "core", .group_id = "org.h", .artifact_id = "h", .version = "1.3",
                                    .type = "jar", .scope = "test",
                                    .resolution = maven::MavenDependencyResolution::OmittedConflict,
                                    .selected_version = "2.2"};
    maven::MavenDependencyNode middle{.module_path = "core", .group_id = "junit", .artifact_id = "junit", .version = "4",
                                      .type = "jar", .classifier = "tests", .scope = "test", .premanaged_version = "3",
                                      .children = {leaf}};
    maven::MavenDependencyNode top{.module_path = "core", .group_id = "g", .artifact_id = "a", .version = "1", .type = "jar",
                                   .scope = "compile", .resolution = maven::MavenDependencyResolution::OmittedDuplicate,
                                   .premanaged_scope = "runtime", .original_scope = "test", .ignored_scope = "provided",
                                   .children = {middle}};
    EXPECT_EQ(text(encode_maven_dependencies({"core", {}})), R"({"modulePath":"core","dependencies":[]})");
    EXPECT_EQ(text(encode_maven_dependencies({"core", {top}})),
              R"({"modulePath":"core","dependencies":[{"modulePath":"core","groupId":"g","artifactId":"a","version":"1",)"
              R"("type":"jar","classifier":null,"scope":"compile","resolution":"omittedDuplicate","selectedVersion":null,)"
              R"("premanagedVersion":null,"premanagedScope":"runtime","originalScope":"test","ignoredScope":"provided",)"
              R"("children":[{"modulePath":"core","groupId":"junit","artifactId":"junit","version":"4","type":"jar",)"
              R"("classifier":"tests","scope":"test","resolution":"resolved","selectedVersion":null,"premanagedVersion":"3",)"
              R"("premanagedScope":null,"originalScope":null,"ignoredScope":null,"children":[{"modulePath":"core",)"
              R"("groupId":"org.h","artifactId":"h","version":"1.3","type":"jar","classifier":null,"scope":"test",)"
              R"("resolution":"omittedConflict","selectedVersion":"2.2","premanagedVersion":null,"premanagedScope":null,)"
              R"("originalScope":null,"ignoredScope":null,"children":[]}]}]}]})");
}

}  // namespace
}  // namespace ombly

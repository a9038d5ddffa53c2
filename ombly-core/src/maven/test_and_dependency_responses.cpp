#include "maven/test_and_dependency_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Record<maven::MavenFailureDetail> {
    using T = maven::MavenFailureDetail;
    static constexpr std::string_view name = "MavenFailureDetail";
    static constexpr auto fields = std::tuple{
        required("name", &T::name),
        required("kind", &T::kind),
        optional("message", &T::message).null_when_none(),
        optional("path", &T::path).null_when_none(),
        optional("line", &T::line).null_when_none(),
        optional("column", &T::column).null_when_none(),
    };
};

template <>
struct Record<maven::MavenTestCase> {
    using T = maven::MavenTestCase;
    static constexpr std::string_view name = "MavenTestCase";
    static constexpr auto fields = std::tuple{
        required("className", &T::class_name),
        required("method", &T::method),
        required("status", &T::status),
        optional("message", &T::message).null_when_none(),
        required("invocations", &T::invocations),
        optional("durationMillis", &T::duration_millis),
    };
};

template <>
struct Record<maven::MavenTestResults> {
    using T = maven::MavenTestResults;
    static constexpr std::string_view name = "MavenTestResults";
    static constexpr auto fields = std::tuple{
        required("testsRun", &T::tests_run),
        required("failures", &T::failures),
        required("errors", &T::errors),
        required("skipped", &T::skipped),
        required("passed", &T::passed),
        required("success", &T::success),
        required("failureDetails", &T::failure_details),
        required("testCases", &T::test_cases),
    };
};

template <>
struct Enum<maven::MavenDependencyResolution> {
    static constexpr std::array<std::string_view, 3> tokens = {"resolved", "omittedDuplicate", "omittedConflict"};
};

template <>
struct Record<maven::MavenDependencyNode> {
    using T = maven::MavenDependencyNode;
    static constexpr std::string_view name = "MavenDependencyNode";
    static constexpr auto fields = std::tuple{
        required("modulePath", &T::module_path),
        required("groupId", &T::group_id),
        required("artifactId", &T::artifact_id),
        required("version", &T::version),
        required("type", &T::type),
        optional("classifier", &T::classifier).null_when_none(),
        required("scope", &T::scope),
        required("resolution", &T::resolution),
        optional("selectedVersion", &T::selected_version).null_when_none(),
        optional("premanagedVersion", &T::premanaged_version).null_when_none(),
        optional("premanagedScope", &T::premanaged_scope).null_when_none(),
        optional("originalScope", &T::original_scope).null_when_none(),
        optional("ignoredScope", &T::ignored_scope).null_when_none(),
        required("children", &T::children),
    };
};

template <>
struct Record<maven::MavenDependencyTree> {
    using T = maven::MavenDependencyTree;
    static constexpr std::string_view name = "MavenDependencyTree";
    static constexpr auto fields = std::tuple{
        required("modulePath", &T::module_path),
        required("dependencies", &T::dependencies),
    };
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_maven_test_results(maven::MavenTestResults results) { return codec::encode(results); }

json::Value encode_maven_dependencies(maven::MavenDependencyTree tree) { return codec::encode(tree); }

}  // namespace ombly

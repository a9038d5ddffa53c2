#include "maven/project_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::maven {
namespace {

struct MavenDiagnostics {
    std::vector<MavenDiagnosticIssue> issues;
};

}  // namespace
}  // namespace ombly::maven

namespace ombly::codec {

template <>
struct Enum<maven::MavenSourceRootKind> {
    static constexpr std::array<std::string_view, 6> tokens = {"mainJava",      "mainResources", "testJava",
                                                               "testResources", "generatedMain", "generatedTest"};
};

template <>
struct Record<maven::MavenSourceRoot> {
    using T = maven::MavenSourceRoot;
    static constexpr std::string_view name = "MavenSourceRoot";
    static constexpr auto fields = std::tuple{required("path", &T::path), required("kind", &T::kind)};
};

template <>
struct Record<maven::MavenScannedModule> {
    using T = maven::MavenScannedModule;
    static constexpr std::string_view name = "MavenScannedModule";
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        optional("groupId", &T::group_id).null_when_none(),
        required("artifactId", &T::artifact_id),
        optional("version", &T::version).null_when_none(),
        required("packaging", &T::packaging),
        required("sourceRoots", &T::source_roots),
        required("modules", &T::modules),
    };
};

template <>
struct Record<maven::MavenProfileEntry> {
    using T = maven::MavenProfileEntry;
    static constexpr std::string_view name = "MavenProfileEntry";
    static constexpr auto fields = std::tuple{required("id", &T::id), required("isActiveByDefault", &T::is_active_by_default)};
};

template <>
struct Record<maven::MavenProjectScan> {
    using T = maven::MavenProjectScan;
    static constexpr std::string_view name = "MavenProjectScan";
    static constexpr auto fields = std::tuple{
        required("relativePath", &T::relative_path),
        optional("groupId", &T::group_id).null_when_none(),
        required("artifactId", &T::artifact_id),
        optional("version", &T::version).null_when_none(),
        required("packaging", &T::packaging),
        required("sourceRoots", &T::source_roots),
        required("modules", &T::modules),
        required("profiles", &T::profiles),
        required("hasWrapper", &T::has_wrapper),
    };
};

template <>
struct Record<maven::ToolchainExecutable> {
    using T = maven::ToolchainExecutable;
    static constexpr std::string_view name = "ToolchainExecutable";
    static constexpr auto fields = std::tuple{required("toolchain", &T::toolchain)};
};

template <>
struct Record<maven::MavenCommandPlan> {
    using T = maven::MavenCommandPlan;
    static constexpr std::string_view name = "MavenCommandPlan";
    static constexpr auto fields = std::tuple{
        required("version", &T::version),
        required("executable", &T::executable),
        required("arguments", &T::arguments),
        required("workingDirectory", &T::working_directory),
        required("configurationFingerprint", &T::configuration_fingerprint),
    };
};

template <>
struct Record<maven::MavenDiagnosticIssue> {
    using T = maven::MavenDiagnosticIssue;
    static constexpr std::string_view name = "MavenDiagnosticIssue";
    static constexpr auto fields = std::tuple{
        required("path", &T::path),
        required("line", &T::line),
        optional("column", &T::column).null_when_none(),
        required("severity", &T::severity),
        required("message", &T::message),
    };
};

template <>
struct Record<maven::MavenDiagnostics> {
    using T = maven::MavenDiagnostics;
    static constexpr std::string_view name = "MavenDiagnostics";
    static constexpr auto fields = std::tuple{required("issues", &T::issues)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_maven_scan_response(std::optional<maven::MavenProjectScan> scan) { return codec::encode(scan); }

json::Value encode_maven_plan(maven::MavenCommandPlan plan) { return codec::encode(plan); }

json::Value encode_maven_diagnostics(std::vector<maven::MavenDiagnosticIssue> issues) {
    return codec::encode(maven::MavenDiagnostics{std::move(issues)});
}

}  // namespace ombly

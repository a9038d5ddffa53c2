// Answers of a Maven test run (the summary, failure details and test cases) and of the Maven
// dependency tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::maven {

struct MavenFailureDetail {
    std::string name;
    // "failure" or "error".
    std::string kind;
    std::optional<std::string> message;
    std::optional<std::string> path;
    std::optional<std::uint64_t> line;
    std::optional<std::uint64_t> column;
    friend bool operator==(const MavenFailureDetail&, const MavenFailureDetail&) = default;
};

struct MavenTestCase {
    std::string class_name;
    std::string method;
    std::string status;
    std::optional<std::string> message;
    std::uint64_t invocations = 0;
    std::optional<std::uint64_t> duration_millis;
    friend bool operator==(const MavenTestCase&, const MavenTestCase&) = default;
};

struct MavenTestResults {
    std::uint64_t tests_run = 0;
    std::uint64_t failures = 0;
    std::uint64_t errors = 0;
    std::uint64_t skipped = 0;
    std::uint64_t passed = 0;
    bool success = false;
    std::vector<MavenFailureDetail> failure_details;
    std::vector<MavenTestCase> test_cases;
    friend bool operator==(const MavenTestResults&, const MavenTestResults&) = default;
};

enum class MavenDependencyResolution { Resolved, OmittedDuplicate, OmittedConflict };

struct MavenDependencyNode {
    std::string module_path;
    std::string group_id;
    std::string artifact_id;
    std::string version;
    std::string type;
    std::optional<std::string> classifier;
    std::string scope;
    MavenDependencyResolution resolution = MavenDependencyResolution::Resolved;
    std::optional<std::string> selected_version;
    std::optional<std::string> premanaged_version;
    std::optional<std::string> premanaged_scope;
    std::optional<std::string> original_scope;
    std::optional<std::string> ignored_scope;
    std::vector<MavenDependencyNode> children;
    friend bool operator==(const MavenDependencyNode&, const MavenDependencyNode&) = default;
};

struct MavenDependencyTree {
    std::string module_path;
    std::vector<MavenDependencyNode> dependencies;
    friend bool operator==(const MavenDependencyTree&, const MavenDependencyTree&) = default;
};

}  // namespace ombly::maven

namespace ombly {

json::Value encode_maven_test_results(maven::MavenTestResults results);
json::Value encode_maven_dependencies(maven::MavenDependencyTree tree);

}  // namespace ombly

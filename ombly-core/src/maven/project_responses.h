// Answers about a Maven project: the scan of the project with its modules, the command plans
// (launch and dependency listing share one form) and the diagnostics found in Maven output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::maven {

enum class MavenSourceRootKind { MainJava, MainResources, TestJava, TestResources, GeneratedMain, GeneratedTest };

struct MavenSourceRoot {
    std::string path;
    MavenSourceRootKind kind = MavenSourceRootKind::MainJava;
    friend bool operator==(const MavenSourceRoot&, const MavenSourceRoot&) = default;
};

// A reactor module with its own nested modules.
struct MavenScannedModule {
    std::string relative_path;
    std::optional<std::string> group_id;
    std::string artifact_id;
    std::optional<std::string> version;
    std::string packaging;
    std::vector<MavenSourceRoot> source_roots;
    std::vector<MavenScannedModule> modules;
    friend bool operator==(const MavenScannedModule&, const MavenScannedModule&) = default;
};

struct MavenProfileEntry {
    std::string id;
    bool is_active_by_default = false;
    friend bool operator==(const MavenProfileEntry&, const MavenProfileEntry&) = default;
};

struct MavenProjectScan {
    std::string relative_path;
    std::optional<std::string> group_id;
    std::string artifact_id;
    std::optional<std::string> version;
    std::string packaging;
    std::vector<MavenSourceRoot> source_roots;
    std::vector<MavenScannedModule> modules;
    std::vector<MavenProfileEntry> profiles;
    bool has_wrapper = false;
    friend bool operator==(const MavenProjectScan&, const MavenProjectScan&) = default;
};

// The program to run, named by the toolchain that provides it.
struct ToolchainExecutable {
    std::string toolchain;
    friend bool operator==(const ToolchainExecutable&, const ToolchainExecutable&) = default;
};

struct MavenCommandPlan {
    std::uint32_t version = 1;
    ToolchainExecutable executable;
    std::vector<std::string> arguments;
    std::string working_directory;
    // "sha256:" followed by hexadecimal digits.
    std::string configuration_fingerprint;
    friend bool operator==(const MavenCommandPlan&, const MavenCommandPlan&) = default;
};

struct MavenDiagnosticIssue {
    std::string path;
    std::uint64_t line = 0;
    std::optional<std::uint64_t> column;
    // "error" or "warning".
    std::string severity;
    std::string message;
    friend bool operator==(const MavenDiagnosticIssue&, const MavenDiagnosticIssue&) = default;
};

}  // namespace ombly::maven

namespace ombly {

// JSON null (the whole answer) when the scan found no Maven project.
json::Value encode_maven_scan_response(std::optional<maven::MavenProjectScan> scan);
// Serves both the launch plan and the dependency plan.
json::Value encode_maven_plan(maven::MavenCommandPlan plan);
// {"issues": [...]}
json::Value encode_maven_diagnostics(std::vector<maven::MavenDiagnosticIssue> issues);

}  // namespace ombly

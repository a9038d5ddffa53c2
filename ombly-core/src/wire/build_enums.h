// Tokens of the build model and of the build-system declarations of plugins. Each table is
// matched exactly; an unknown token fails with the whole table in declaration order.
#pragma once

#include <cstdint>

#include "codec/enum_tokens.h"

namespace ombly {

enum class ExecutionKind : std::uint8_t { Application, Service, Task };
enum class ContentRootKind : std::uint8_t {
    Source,
    Resource,
    TestSource,
    TestResource,
    GeneratedSource,
    GeneratedTestSource,
    Excluded,
};
enum class DiagnosticSeverity : std::uint8_t { Error, Warning, Information, Hint };
enum class TaskGroup : std::uint8_t { Lifecycle, Build, Test, Run, Verification, Documentation, Other };
enum class OptionKind : std::uint8_t { Boolean, SingleSelect, MultiSelect, Text, File, Directory };
enum class OptionPresentation : std::uint8_t { Toolbar, Tree };
enum class DeclarationScope : std::uint8_t { Workspace, Project, Target };
enum class TestLevel : std::uint8_t { Suite, Case };
enum class DetectionNesting : std::uint8_t { Separate, Outermost };
enum class TestCaseStatus : std::uint8_t { Skipped, Passed, Failed, Error };
enum class DeclarationSource : std::uint8_t { Provider };
enum class RunWorkingDirectory : std::uint8_t { Project, Root };
enum class ModelCommandDecoder : std::uint8_t { JsonStream, OmblyBuildModel };
enum class TomlModelDecoder : std::uint8_t { Toml };
enum class DependenciesCommandDecoder : std::uint8_t { JsonStream, OmblyDependencies };
enum class CommandOutput : std::uint8_t { Stdout, OutputFile };
enum class InstanceState : std::uint8_t { Ready, Loading, Stale, Failed };

}  // namespace ombly

OMBLY_ENUM_TOKENS(ombly::ExecutionKind, "application", "service", "task");
OMBLY_ENUM_TOKENS(ombly::ContentRootKind, "source", "resource", "testSource", "testResource", "generatedSource",
             "generatedTestSource", "excluded");
OMBLY_ENUM_TOKENS(ombly::DiagnosticSeverity, "error", "warning", "information", "hint");
OMBLY_ENUM_TOKENS(ombly::TaskGroup, "lifecycle", "build", "test", "run", "verification", "documentation", "other");
OMBLY_ENUM_TOKENS(ombly::OptionKind, "boolean", "singleSelect", "multiSelect", "text", "file", "directory");
OMBLY_ENUM_TOKENS(ombly::OptionPresentation, "toolbar", "tree");
OMBLY_ENUM_TOKENS(ombly::DeclarationScope, "workspace", "project", "target");
OMBLY_ENUM_TOKENS(ombly::TestLevel, "suite", "case");
OMBLY_ENUM_TOKENS(ombly::DetectionNesting, "separate", "outermost");
OMBLY_ENUM_TOKENS(ombly::TestCaseStatus, "skipped", "passed", "failed", "error");
OMBLY_ENUM_TOKENS(ombly::DeclarationSource, "provider");
OMBLY_ENUM_TOKENS(ombly::RunWorkingDirectory, "project", "root");
OMBLY_ENUM_TOKENS(ombly::ModelCommandDecoder, "jsonStream", "omblyBuildModel");
OMBLY_ENUM_TOKENS(ombly::TomlModelDecoder, "toml");
OMBLY_ENUM_TOKENS(ombly::DependenciesCommandDecoder, "jsonStream", "omblyDependencies");
OMBLY_ENUM_TOKENS(ombly::CommandOutput, "stdout", "outputFile");
OMBLY_ENUM_TOKENS(ombly::InstanceState, "ready", "loading", "stale", "failed");

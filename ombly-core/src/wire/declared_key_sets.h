// The declared key sets of records that have no codec table yet, because the modules that
// decode them are not built: the build-system declarations and documents, the debug transport
// and adapter requests, agent hooks, project generator steps, version-control provider
// arguments, the settings file and the remote host's capabilities and environment answers.
// Keys in declaration order, and whether an unknown key is refused.
//
// A record that has a codec table takes its key set from it (key_set_of<T>() in
// wire/key_set.h) and has no line here: when a module lands, its tables replace the lines of
// its records (the catalogue test fails while both exist).
#pragma once

#include <span>
#include <string_view>

#include "wire/key_set.h"

namespace ombly::key_sets {

// Build-system declarations: the rules of a TOML model source and of dependency sources.
inline constexpr std::string_view kProjectRule[] = {"each", "where", "fallback", "whenFile", "name",
                                                    "displayName", "path", "properties", "targets", "contentRoots"};
inline constexpr std::string_view kTargetRule[] = {"each", "where", "fallback", "whenFile",
                                                   "name", "path",  "tags",     "properties"};
inline constexpr std::string_view kContentRootRule[] = {"each", "where", "fallback", "whenFile", "path", "kind"};
inline constexpr std::string_view kOptionValueRule[] = {"each", "where", "value"};
inline constexpr std::string_view kDependencyRule[] = {"each", "where", "name", "group", "version", "scope", "properties"};
inline constexpr std::string_view kPredicate[] = {"pointer", "equals", "exists"};
inline constexpr std::string_view kLinePattern[] = {"regex",    "file",     "line",       "column",
                                                    "message", "severity", "severities", "defaultSeverity"};
inline constexpr std::string_view kTomlModelSource[] = {"file", "decoder", "map"};
inline constexpr std::string_view kModelMap[] = {"projects", "optionValues"};
// Build documents and requests.
inline constexpr std::string_view kDependencyNode[] = {"name", "group", "version", "scope", "properties", "children"};
inline constexpr std::string_view kSelectedEntity[] = {"path", "name", "tags", "execution", "properties"};
inline constexpr std::string_view kPlanContext[] = {"modelInputs", "root", "options", "pluginDirectory",
                                                    "workspaceStateDirectory"};
inline constexpr std::string_view kDecodeDebugPreparationRequest[] = {"workspaceRoot", "root", "result"};
// Debugging.
inline constexpr std::string_view kExecuteRequest[] = {"sessionId", "operationId",  "command",    "threadId",
                                                       "targetId",  "singleThread", "granularity"};
inline constexpr std::string_view kTargetFacts[] = {"arguments", "environment", "kind", "path", "processID",
                                                    "workingDirectory", "executable", "host", "port", "pathMappings"};
inline constexpr std::string_view kLimitOverrides[] = {"discoveryMilliseconds", "connectMilliseconds",
                                                       "writeMilliseconds",     "bufferedBytes",
                                                       "bufferedWrites",        "drainMilliseconds"};
inline constexpr std::string_view kTransportStart[] = {"limits"};
inline constexpr std::string_view kPathMappingObjects[] = {"argument", "localKey", "remoteKey"};
// Agent management.
inline constexpr std::string_view kHook[] = {"id",      "name",           "description", "event",   "matcher",
                                             "command", "timeoutSeconds", "agents",      "enabled", "pendingRemoval"};
// Project generators.
inline constexpr std::string_view kGeneratorFilesStep[] = {"source", "target", "when"};
inline constexpr std::string_view kQueryParameter[] = {"name", "value", "when", "omitEmpty"};
// Version-control arguments and settings.
inline constexpr std::string_view kFileOperationPaths[] = {"paths"};
inline constexpr std::string_view kSettingsFile[] = {"root", "path", "originalPath", "isCopy"};
// Remote host answers.
inline constexpr std::string_view kHostCapabilities[] = {"os",           "arch",          "hostName", "userName",
                                                         "homeDirectory", "defaultShell", "pathSeparator",
                                                         "process",      "watch",         "features"};
inline constexpr std::string_view kProcessCapabilities[] = {"orphanProtection"};
inline constexpr std::string_view kWatchCapabilities[] = {"backend", "directoryLimit"};
inline constexpr std::string_view kEnvironmentResolveResult[] = {"environment", "diagnostics", "source"};

// Each set under the record's catalogue name; the TOML model source is the static variant
// of `ModelSource` and its `map` is a `ModelMap`.
inline constexpr KeySet kAll[] = {
    {"ProjectRule", kProjectRule, true},
    {"TargetRule", kTargetRule, true},
    {"ContentRootRule", kContentRootRule, true},
    {"OptionValueRule", kOptionValueRule, true},
    {"DependencyRule", kDependencyRule, true},
    {"Predicate", kPredicate, true},
    {"LinePattern", kLinePattern, true},
    {"ModelSource::Static", kTomlModelSource, true},
    {"ModelMap", kModelMap, true},
    {"DependencyNode", kDependencyNode, false},
    {"SelectedEntity", kSelectedEntity, false},
    {"PlanContext", kPlanContext, false},
    {"DecodeDebugPreparationRequest", kDecodeDebugPreparationRequest, false},
    {"ExecuteRequest", kExecuteRequest, false},
    {"TargetFacts", kTargetFacts, true},
    {"LimitOverrides", kLimitOverrides, true},
    {"TransportEvent::Start", kTransportStart, true},
    {"DebugPathMappingBinding::Objects", kPathMappingObjects, true},
    {"Hook", kHook, true},
    {"GeneratorStep::Files", kGeneratorFilesStep, true},
    {"QueryParameter", kQueryParameter, true},
    {"FileOperationArguments::Add", kFileOperationPaths, true},
    {"FileOperationArguments::Delete", kFileOperationPaths, true},
    {"File", kSettingsFile, false},
    {"HostCapabilities", kHostCapabilities, false},
    {"ProcessCapabilities", kProcessCapabilities, false},
    {"WatchCapabilities", kWatchCapabilities, false},
    {"EnvironmentResolveResult", kEnvironmentResolveResult, false},
};

// The set declared for a record, or null.
constexpr const KeySet* find(std::string_view record) {
    for (const KeySet& set : kAll) {
        if (set.record == record) return &set;
    }
    return nullptr;
}

}  // namespace ombly::key_sets

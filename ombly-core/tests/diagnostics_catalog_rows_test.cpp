// Every catalogue row: each listed event with its owner and channel, a well-formed event of
// every row validating, and the events that the core's modules and helper libraries emit
// (found in their sources) recorded through the same reporters they call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "diagnostics/catalog.h"
#include "diagnostics/core_events.h"
#include "diagnostics/helper_failures.h"

namespace ombly::diagnostics::catalog {
namespace {

namespace fs = std::filesystem;

// The events that the core records itself.
const std::vector<std::string_view> kCoreEvents = {
    "agent.history.prepare_failed",
    "agent.host.operation_failed",
    "agent.observation.start_failed",
    "agent.retry.cleanup_failed",
    "agent.skills.cleanup_failed",
    "app.cache.write_failed",
    "app.ide.broker_failed",
    "app.ide.connection_cleanup_failed",
    "app.indexing.rollback_failed",
    "app.search.directory_skipped",
    "app.storage.cleanup_failed",
    "app.workspace.directory_skipped",
    "app.workspace.scratch_cleanup_failed",
    "lsp.build.execution.failed",
    "lsp.build.execution.finished",
    "lsp.build.execution.started",
    "lsp.build.waiting",
    "lsp.configuration.cleaned",
    "lsp.configuration.cleanup_failed",
    "lsp.maven.application_started",
    "lsp.maven.applied",
    "lsp.maven.cancelled",
    "lsp.maven.configuration_updated",
    "lsp.maven.partially_applied",
    "lsp.maven.project_failed",
    "lsp.maven.project_finished",
    "lsp.maven.settings_forwarded",
    "lsp.maven.start_failed",
    "lsp.maven.task_updated",
    "lsp.maven.timed_out",
    "lsp.message.logged",
    "lsp.message.shown",
    "lsp.navigation.cache_hit",
    "lsp.navigation.limited",
    "lsp.navigation.marker_failed",
    "lsp.navigation.resolved",
    "lsp.notification.received",
    "lsp.process.cleanup_failed",
    "lsp.process.started",
    "lsp.protocol.initialized",
    "lsp.response.skipped",
    "lsp.session.updated",
    "lsp.shutdown.timed_out",
    "lsp.stderr.read_failed",
    "lsp.stderr.received",
    "lsp.trace.received",
    "lsp.workspace.import_finished",
    "lsp.workspace.legacy_removed",
    "lsp.workspace.progress_received",
    "lsp.workspace.stalled",
    "lsp.workspace.waiting",
    "plugins.host.message.logged",
    "plugins.host.message.shown",
    "plugins.host.notification.received",
    "plugins.host.process.cleanup_failed",
    "plugins.host.process.started",
    "plugins.host.protocol.initialized",
    "plugins.host.response.skipped",
    "plugins.host.session.updated",
    "plugins.host.shutdown.timed_out",
    "plugins.host.stderr.read_failed",
    "plugins.host.stderr.received",
    "plugins.host.trace.received",
    "remote.client.operation_failed",
    "remote.forward.accept_failed",
    "remote.forward.connection_failed",
    "remote.process.cleanup_failed",
    "remote.resource.cleanup_failed",
    "remote.session.cleanup_failed",
    "remote.session.diagnostics_failed",
    "remote.upload.abort_failed",
    "vcs.authentication.response_failed",
    "vcs.commit.cleanup_failed",
    "vcs.history.cleanup_failed",
    "vcs.history.read_failed",
    "vcs.host.cleanup_failed",
    "vcs.message.logged",
    "vcs.message.shown",
    "vcs.notification.received",
    "vcs.process.cleanup_failed",
    "vcs.process.started",
    "vcs.protocol.initialized",
    "vcs.response.skipped",
    "vcs.session.updated",
    "vcs.shutdown.timed_out",
    "vcs.stderr.read_failed",
    "vcs.stderr.received",
    "vcs.trace.received",
};

// The events of the application's components.
const std::vector<std::string_view> kComponentEvents = {
    "agent.images.cleanup_failed",
    "agent.skills.discovery_failed",
    "agent.statistics.decode_failed",
    "app.action_search.failed",
    "app.core.fallback_selected",
    "app.credentials.cleanup_failed",
    "app.credentials.write_failed",
    "app.demo.failed",
    "app.diagnostics.cleanup_failed",
    "app.diagnostics.crash_skipped",
    "app.diagnostics.export_failed",
    "app.font.missing",
    "app.font.registration_failed",
    "app.history.operation_failed",
    "app.history.restore_failed",
    "app.ide.request_failed",
    "app.logging.diagnostics_failed",
    "app.logging.redirect_failed",
    "app.module.transition_failed",
    "app.native.operation_failed",
    "app.notification.operation_failed",
    "app.notification.operation_rejected",
    "app.process.journal_failed",
    "app.process.watch_failed",
    "app.session.started",
    "app.settings.decode_failed",
    "app.shell.environment.failed",
    "app.shell.environment.finished",
    "app.shell.environment.started",
    "app.storage.maintenance_failed",
    "app.window.session_missing",
    "app.workbench.registration_failed",
    "app.workspace.file_operation_failed",
    "app.workspace.rollback_failed",
    "debug.inspection.fallback_selected",
    "debug.session.cleanup_failed",
    "debug.shortcut.decision_failed",
    "editor.document.header_failed",
    "editor.document.open_failed",
    "editor.document.recovery_failed",
    "editor.document.save_failed",
    "editor.document.save_superseded",
    "editor.document.staging_cleanup_failed",
    "editor.document.watch_failed",
    "editor.icon.fallback_selected",
    "editor.preview.update_failed",
    "editor.settings_import.failed",
    "editor.settings_import.warnings_shown",
    "editor.shortcuts.update_failed",
    "editor.sync.edit_received",
    "editor.sync.freeze.failed",
    "editor.sync.freeze.finished",
    "editor.sync.freeze.started",
    "editor.sync.unlock_failed",
    "editor.sync.unlock_finished",
    "editor.syntax.configuration_failed",
    "editor.text.classification_failed",
    "editor.workspace_edit.rollback_failed",
    "lsp.cache.cleaned",
    "lsp.host.operation_failed",
    "lsp.session.degradation_received",
    "lsp.session.issue_failed",
    "lsp.session.stage_changed",
    "perf.app.sampled",
    "perf.app.signpost_measured",
    "perf.editor.open_measured",
    "perf.editor.semantic_measured",
    "perf.git.cache_hit",
    "perf.git.command_finished",
    "perf.git.read_finished",
    "perf.git.worktree_inspected",
    "perf.settings.latency_measured",
    "plugins.backend.activation_failed",
    "plugins.catalog.rejected",
    "plugins.editor.action_failed",
    "plugins.editor.actions_failed",
    "plugins.editor.refresh_failed",
    "plugins.grammar.load_failed",
    "plugins.grammar.rejected",
    "plugins.host.request_failed",
    "plugins.lifecycle.failed",
    "plugins.lifecycle.started",
    "plugins.migration.finished",
    "plugins.migration.password_failed",
    "plugins.migration.state_failed",
    "plugins.resources.maintenance_failed",
    "plugins.scan.failed",
    "plugins.startup.rejected",
    "remote.build.cleanup_failed",
    "remote.connections.save_failed",
    "remote.directory.watch_failed",
    "remote.plugins.cleanup_failed",
    "remote.workspace.write_failed",
    "run.build.scratch_cleanup_failed",
    "run.configuration.operation_failed",
    "run.configuration.write_failed",
    "run.preparation.failed",
    "run.process.execution.failed",
    "run.process.execution.finished",
    "run.process.execution.started",
    "run.process.io_failed",
    "terminal.input.failed",
    "terminal.renderer.fallback_selected",
    "terminal.shell.discovery_failed",
    "update.download.interrupted",
    "update.relay.start_failed",
    "update.rollback.cleanup_failed",
    "update.rollback.preparation_failed",
    "update.source.probe_failed",
    "vcs.git.command.failed",
    "vcs.git.command.finished",
    "vcs.git.command.started",
    "vcs.git.request.failed",
    "vcs.git.request.finished",
    "vcs.git.request.started",
    "vcs.history_action_capabilities.failed",
    "vcs.history_date_query.failed",
    "vcs.roots.fallback_selected",
    "vcs.shelf.operation_failed",
};

const std::set<std::string_view> kComponentOwners = {
    "Ombly",
    "Ombly.Monitoring",
    "OmblyAgentConversationModule",
    "OmblyApplicationKernel",
    "OmblyDebugModule",
    "OmblyExecutionModule",
    "OmblyGitModule",
    "OmblyLanguageIntelligenceModule",
    "OmblyLocalHistoryModule",
    "OmblyTerminalModule",
    "OmblyWorkspaceModule",
    "LanguageToolingSessionManager",
};

bool has_field(const CatalogEntry& entry, std::string_view name) {
    return std::any_of(entry.fields.begin(), entry.fields.end(), [&](const auto& field) { return field.name == name; });
}

// The channel a row's name and fields call for.
std::string expected_channel(const CatalogEntry& entry) {
    const std::string_view name = entry.name;
    const std::string root(name.substr(0, name.find('.')));
    if (root == "lsp") return "lsp/{server}";
    if (root == "plugins") return has_field(entry, "plugin") ? "plugins/{plugin}/host" : "plugins";
    if (root == "vcs") {
        if (has_field(entry, "provider")) return "vcs/{provider}";
        if (name == "vcs.authentication.response_failed" || name == "vcs.host.cleanup_failed") return "vcs/git";
        return "vcs";
    }
    return root;
}

TEST(CatalogRows, EveryListedEventHasItsOwnerAndChannel) {
    EXPECT_EQ(entries().size(), kCoreEvents.size() + kComponentEvents.size());
    for (const auto& [names, core] : {std::pair{&kCoreEvents, true}, std::pair{&kComponentEvents, false}}) {
        for (std::string_view name : *names) {
            const CatalogEntry* entry = lookup(name);
            ASSERT_NE(entry, nullptr) << name;
            if (core) {
                EXPECT_EQ(entry->owner, kCoreOwner) << name;
            } else {
                EXPECT_TRUE(kComponentOwners.contains(entry->owner)) << name << " " << entry->owner;
            }
            EXPECT_EQ(entry->channel, expected_channel(*entry)) << name;
        }
    }
    std::map<LogLevel, int> levels;
    for (const CatalogEntry& entry : entries()) ++levels[entry.level];
    EXPECT_EQ(levels[LogLevel::Warn], 106);
    EXPECT_EQ(levels[LogLevel::Info], 38);
    EXPECT_EQ(levels[LogLevel::Debug], 33);
    EXPECT_EQ(levels[LogLevel::Error], 30);
}

TEST(CatalogRows, OperationsShareTheirFieldLists) {
    const auto names_of = [](const CatalogEntry* entry) {
        std::set<std::pair<std::string_view, bool>> names;
        for (const CatalogField& field : entry->fields) names.emplace(field.name, field.required);
        return names;
    };
    for (std::string_view operation : {"app.shell.environment", "editor.sync.freeze", "lsp.build.execution",
                                       "run.process.execution", "vcs.git.command", "vcs.git.request"}) {
        const std::string base(operation);
        auto started = names_of(lookup(base + ".started"));
        auto finished = names_of(lookup(base + ".finished"));
        auto failed = names_of(lookup(base + ".failed"));
        started.emplace("duration", true);
        EXPECT_EQ(finished, started) << operation;
        started.emplace("error", true);
        EXPECT_EQ(failed, started) << operation;
    }
}

// A value of the field's kind under each of its keys.
void add_sample(const CatalogField& field, std::map<std::string, json::Value>& fields) {
    const std::string name(field.name);
    switch (field.kind) {
        case FieldKind::Integer: fields[name] = json::Value(std::int64_t{-3}); break;
        case FieldKind::Boolean: fields[name] = json::Value(true); break;
        case FieldKind::Duration: fields[name + "_ms"] = json::Value(std::uint64_t{12}); break;
        case FieldKind::Unsigned: fields[name] = json::Value(std::uint64_t{7}); break;
        case FieldKind::Identifier: fields[name] = json::Value("jdtls-1.2"); break;
        case FieldKind::Token: fields[name] = json::Value("stage-1"); break;
        case FieldKind::Label: fields[name] = json::Value("java"); break;
        case FieldKind::Path: fields[name] = json::Value("src/Main.java"); break;
        case FieldKind::Error:
            fields[name] = json::Value("Operation failed");
            fields[name + "_code"] = json::Value("io_error");
            fields[name + "_domain"] = json::Value("io");
            break;
        case FieldKind::Text: fields[name] = json::Value("Server said something"); break;
    }
}

TEST(CatalogRows, AWellFormedEventOfEveryRowValidates) {
    for (const CatalogEntry& entry : entries()) {
        for (const bool with_optional : {false, true}) {
            StructuredLogEvent event;
            event.ts = "2024-05-01T10:00:00.000Z";
            event.level = entry.level;
            event.event = std::string(entry.name);
            for (const CatalogField& field : entry.fields) {
                if (field.required || with_optional) add_sample(field, event.fields);
            }
            auto channel = validate_event(event, json::Value(json::Object()));
            ASSERT_TRUE(channel.ok()) << entry.name << ": " << channel.error().message;
            // Every placeholder is filled when every field is present.
            if (with_optional) {
                EXPECT_EQ(event.msg.find('{'), std::string::npos) << entry.name << ": " << event.msg;
                EXPECT_EQ(channel->find('{'), std::string::npos) << entry.name;
            }
        }
    }
}

// Event names that the sources hand to the core's reporters and the helper libraries' hooks.
std::set<std::string> emitted_names() {
    const fs::path core_sources = OMBLY_CORE_SOURCE_DIR;
    const fs::path root = core_sources.parent_path().parent_path();
    static const std::regex call(
        R"re((?:report_recovery_failure|report_core_error|report_directory_skipped|report_cleanup_failure|emit|)re"
        R"re(emit_helper_failure|report)\((?:[^,()"]*,\s*)?"([a-z]+\.[a-z0-9_.]+)")re");
    std::set<std::string> names;
    for (const fs::path& folder : {core_sources, root / "platform" / "src", root / "ombly-git-host" / "src"}) {
        for (const auto& file : fs::recursive_directory_iterator(folder)) {
            if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
            if (file.path().filename() == "catalog_entries.cpp") continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            for (std::sregex_iterator it(content.begin(), content.end(), call), end; it != end; ++it)
                names.insert((*it)[1]);
        }
    }
    return names;
}

TEST(CatalogRows, TheEventsTheCoreAndItsHelpersEmitAreRecorded) {
    core_events::EventBuffer events;
    // Each emitted event through the reporter its callers use, with the fields they build.
    report_recovery_failure(events, "vcs.history.cleanup_failed", "kill", "Other", "io");
    report_core_error(events, "vcs.history.cleanup_failed", "wait", CoreErrorCode::ProcessFailed);
    report_recovery_failure(events, "vcs.history.read_failed", "stderr", "BrokenPipe", "io");
    report_core_error(events, "app.indexing.rollback_failed", "lease", CoreErrorCode::Cancelled);
    report_directory_skipped(events, "app.search.directory_skipped", "src/main", CoreErrorCode::PermissionDenied);
    report_directory_skipped(events, "app.workspace.directory_skipped", "target", CoreErrorCode::WorkspaceNotFound);
    report_cleanup_failure(events, "app.workspace.scratch_cleanup_failed", "PermissionDenied");
    for (std::string_view helper_event : {"vcs.host.cleanup_failed", "vcs.authentication.response_failed"}) {
        record_helper_failure(events, helper_event,
                              {{"stage", json::Value("write_response")},
                               {"error", json::Value("Helper operation failed")},
                               {"error_code", json::Value("BrokenPipe")},
                               {"error_domain", json::Value("io")}});
    }
    const core_events::Drained drained = events.drain();
    EXPECT_EQ(drained.dropped, 0u);
    std::set<std::string> recorded;
    for (const auto& event : drained.events) recorded.insert(event.event);

    const std::set<std::string> emitted = emitted_names();
    EXPECT_GE(emitted.size(), 8u);  // the scan finds the reporters' callers
    for (const std::string& name : emitted) {
        const CatalogEntry* entry = lookup(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->owner, kCoreOwner) << name;
        EXPECT_TRUE(recorded.contains(name)) << name << " is emitted by the sources but not recorded above";
    }
}

}  // namespace
}  // namespace ombly::diagnostics::catalog

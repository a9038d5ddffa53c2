// The catalogue rows, sorted by name in byte order (lookup is a binary search).
#include "diagnostics/catalog.h"

namespace ombly::diagnostics::catalog {

namespace {

using K = FieldKind;
using L = LogLevel;

constexpr CatalogField kErrorStage[] = {{"error", K::Error, true}, {"stage", K::Token, true}};
constexpr CatalogField kErrorPath[] = {{"error", K::Error, true}, {"path", K::Path, true}};
constexpr CatalogField kErrorOnly[] = {{"error", K::Error, true}};
constexpr CatalogField kFailureCode[] = {{"failure_code", K::Token, true}};
constexpr CatalogField kStorageCleanup[] = {
    {"count", K::Integer, true}, {"error", K::Error, true}, {"stage", K::Token, true}};
constexpr CatalogField kRedirect[] = {{"directory", K::Path, true}, {"error", K::Error, true}};
constexpr CatalogField kDocumentSave[] = {{"document", K::Identifier, true},
                                          {"error", K::Error, true},
                                          {"revision", K::Integer, true},
                                          {"stage", K::Token, true}};
constexpr CatalogField kBuildStarted[] = {
    {"builder_failed_earlier", K::Boolean, false}, {"marker_scope", K::Token, false}, {"outcome", K::Token, false},
    {"recovery", K::Boolean, false},               {"server", K::Identifier, true},   {"waited", K::Duration, false},
    {"waiters", K::Integer, true}};
constexpr CatalogField kBuildFinished[] = {
    {"builder_failed_earlier", K::Boolean, false}, {"duration", K::Duration, true}, {"marker_scope", K::Token, false},
    {"outcome", K::Token, false},                  {"recovery", K::Boolean, false}, {"server", K::Identifier, true},
    {"waited", K::Duration, false},                {"waiters", K::Integer, true}};
constexpr CatalogField kBuildFailed[] = {
    {"builder_failed_earlier", K::Boolean, false}, {"duration", K::Duration, true}, {"error", K::Error, true},
    {"marker_scope", K::Token, false},             {"outcome", K::Token, false},    {"recovery", K::Boolean, false},
    {"server", K::Identifier, true},               {"waited", K::Duration, false},  {"waiters", K::Integer, true}};
constexpr CatalogField kStageChanged[] = {{"server", K::Identifier, true}, {"stage", K::Token, true}};
constexpr CatalogField kStderr[] = {
    {"diagnostic", K::Text, true}, {"server", K::Identifier, true}, {"truncated", K::Boolean, false}};
constexpr CatalogField kGrammar[] = {
    {"error", K::Error, false}, {"language", K::Label, false}, {"plugin", K::Identifier, true}};
constexpr CatalogField kSampled[] = {
    {"duration", K::Duration, false}, {"phase", K::Token, true}, {"rss", K::Unsigned, false}};

constexpr std::string_view kCore = kCoreOwner;
constexpr std::string_view kApp = "Ombly";

constexpr CatalogEntry kEntries[] = {
    {"agent.history.prepare_failed", "agent", "Codex history context reporting is unavailable", kErrorStage, kCore, L::Warn},
    {"agent.host.operation_failed", "agent", "Agent host operation failed", kErrorStage, kCore, L::Warn},
    {"agent.observation.start_failed", "agent", "Agent model-call observation is unavailable", kErrorStage, kCore, L::Warn},
    {"agent.retry.cleanup_failed", "agent", "Codex retry launcher cleanup failed", kErrorStage, kCore, L::Warn},
    {"agent.skills.cleanup_failed", "agent", "Agent skill staging cleanup failed", kErrorStage, kCore, L::Warn},
    {"app.cache.write_failed", "app", "Generated execution cache write failed", kErrorStage, kCore, L::Warn},
    {"app.ide.broker_failed", "app", "IDE MCP broker stopped unexpectedly", kErrorStage, kCore, L::Error},
    {"app.ide.connection_cleanup_failed", "app", "IDE MCP connection cleanup failed", kErrorStage, kCore, L::Warn},
    {"app.indexing.rollback_failed", "app", "Indexing policy rollback failed", kErrorStage, kCore, L::Warn},
    {"app.logging.redirect_failed", "app", "Application log redirect to {directory} failed", kRedirect, kApp, L::Warn},
    {"app.search.directory_skipped", "app", "Search index directory {path} skipped", kErrorPath, kCore, L::Warn},
    {"app.session.started", "app", "Application session started", {}, kApp, L::Info},
    {"app.storage.cleanup_failed", "app", "Core storage cleanup failed", kStorageCleanup, kCore, L::Warn},
    {"app.workspace.directory_skipped", "app", "Workspace directory {path} skipped", kErrorPath, kCore, L::Warn},
    {"app.workspace.scratch_cleanup_failed", "app", "Workspace scratch cleanup failed", kErrorOnly, kCore, L::Warn},
    {"editor.document.save_failed", "editor", "Document {document} revision {revision} save failed at {stage}",
     kDocumentSave, kApp, L::Error},
    {"lsp.build.execution.failed", "lsp/{server}", "Language service project build for server {server} failed",
     kBuildFailed, kCore, L::Error},
    {"lsp.build.execution.finished", "lsp/{server}", "Language service project build for server {server} finished",
     kBuildFinished, kCore, L::Info},
    {"lsp.build.execution.started", "lsp/{server}", "Language service project build for server {server} started",
     kBuildStarted, kCore, L::Debug},
    {"lsp.session.stage_changed", "lsp/{server}", "Language server {server} host stage changed to {stage}",
     kStageChanged, "LanguageToolingSessionManager", L::Debug},
    {"lsp.stderr.received", "lsp/{server}", "Language server stderr received for server {server}", kStderr, kCore,
     L::Warn},
    {"perf.app.sampled", "perf", "Application performance sampled at {phase}", kSampled, kApp, L::Debug},
    {"plugins.grammar.load_failed", "plugins/{plugin}/host", "Plugin {plugin} grammar failed in editor", kGrammar,
     kApp, L::Warn},
    {"remote.client.operation_failed", "remote", "Remote client operation failed", kErrorStage, kCore, L::Warn},
    {"remote.forward.accept_failed", "remote", "Port forward accept failed", kErrorStage, kCore, L::Warn},
    {"remote.forward.connection_failed", "remote", "Forwarded connection failed", kErrorStage, kCore, L::Warn},
    {"remote.process.cleanup_failed", "remote", "Remote backend cleanup failed", kFailureCode, kCore, L::Warn},
    {"remote.resource.cleanup_failed", "remote", "Remote workspace resource cleanup failed", kErrorStage, kCore,
     L::Warn},
    {"remote.session.cleanup_failed", "remote", "Remote session cleanup failed", kErrorStage, kCore, L::Warn},
    {"remote.session.diagnostics_failed", "remote", "Remote session diagnostic reader failed", kErrorStage, kCore,
     L::Warn},
    {"remote.upload.abort_failed", "remote", "Remote upload abort failed", kFailureCode, kCore, L::Warn},
    {"vcs.authentication.response_failed", "vcs/git", "Git authentication response failed", kErrorStage, kCore,
     L::Warn},
    {"vcs.commit.cleanup_failed", "vcs", "Temporary Git commit reference cleanup failed", kErrorStage, kCore, L::Warn},
    {"vcs.history.cleanup_failed", "vcs", "Git history cleanup failed", kErrorStage, kCore, L::Warn},
    {"vcs.history.read_failed", "vcs", "Git history diagnostic read failed", kErrorStage, kCore, L::Warn},
    {"vcs.host.cleanup_failed", "vcs/git", "Git host cleanup failed", kErrorStage, kCore, L::Warn},
};

}  // namespace

std::span<const CatalogEntry> entries() { return kEntries; }

}  // namespace ombly::diagnostics::catalog

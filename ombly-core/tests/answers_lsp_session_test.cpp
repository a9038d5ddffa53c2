#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"
#include "json/writer.h"
#include "lsp/session_events.h"
#include "lsp/session_responses.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

json::Value parsed(std::string_view source) { return *json::parse(source); }

LanguageServerEvent event_of(LanguageServerEventType type, std::uint64_t sequence) {
    LanguageServerEvent event;
    event.type = type;
    event.sequence = sequence;
    event.provider_id = "jdtls";
    event.session_id = "s1";
    return event;
}

TEST(AnswersLspSession, EmptyWaitWritesEmptyEventsAndNullPreparation) {
    EXPECT_EQ(text(encode_lsp_events_response({})), R"({"events":[],"projectPreparation":null})");
    SessionEventsResponse with_status{.project_preparation =
                                          parsed(R"({"phase":"import","status":"running","blocksRun":true})")};
    EXPECT_EQ(text(encode_lsp_events_response(with_status)),
              R"({"events":[],"projectPreparation":{"phase":"import","status":"running","blocksRun":true}})");
}

TEST(AnswersLspSession, BareEventHasOnlyTheFourFixedKeysInOrder) {
    SessionEventsResponse response{.events = {event_of(LanguageServerEventType::SemanticTokensRefresh, 7)}};
    EXPECT_EQ(text(encode_lsp_events_response(response)),
              R"({"events":[{"type":"semanticTokensRefresh","sequence":7,"providerId":"jdtls","sessionId":"s1"}],)"
              R"("projectPreparation":null})");
}

TEST(AnswersLspSession, LogEventSortsItsFieldsAndWritesTokens) {
    LanguageServerEvent log = event_of(LanguageServerEventType::Log, 1);
    log.channel = "lsp";
    log.plugin_id = "p";
    log.role = EngineLogRole::LanguageServer;
    log.event = "Maven profile task state changed";
    log.fields = std::map<std::string, json::Value>{{"zeta", json::Value(1)}, {"alpha", parsed(R"({"b":1,"a":[null]})")}};
    log.catalog_level = diagnostics::LogLevel::Warn;
    log.level = "warning";
    log.message = "m";
    log.maven_profile_project = MavenProfileProject{.project_uri = "file:///p", .status = TaskStatus::PartiallySucceeded};
    log.maven_profile_task = TaskStatus::TimedOut;
    EXPECT_EQ(text(encode_lsp_events_response({.events = {log}})),
              R"({"events":[{"type":"log","channel":"lsp","pluginId":"p","role":"language_server",)"
              R"("event":"Maven profile task state changed","fields":{"alpha":{"b":1,"a":[null]},"zeta":1},)"
              R"("catalogLevel":"WARN","sequence":1,"providerId":"jdtls","sessionId":"s1","level":"warning","message":"m",)"
              R"("mavenProfileProject":{"projectUri":"file:///p","status":"partiallySucceeded"},"mavenProfileTask":"timedOut"}],)"
              R"("projectPreparation":null})");
}

TEST(AnswersLspSession, FieldsSortInByteOrder) {
    LanguageServerEvent log = event_of(LanguageServerEventType::Log, 2);
    log.fields = std::map<std::string, json::Value>{{"\xc3\xa9t\xc3\xa9", json::Value(1)}, {"z", json::Value(2)}, {"Z", json::Value(3)}};
    EXPECT_EQ(text(encode_lsp_events_response({.events = {log}})),
              "{\"events\":[{\"type\":\"log\",\"fields\":{\"Z\":3,\"z\":2,\"\xc3\xa9t\xc3\xa9\":1},\"sequence\":2,"
              "\"providerId\":\"jdtls\",\"sessionId\":\"s1\"}],\"projectPreparation\":null}");
}

TEST(AnswersLspSession, FailedStateChangeCarriesAMinimalError) {
    LanguageServerEvent failed = event_of(LanguageServerEventType::StateChanged, 3);
    failed.event = "session state changed";
    failed.fields = std::map<std::string, json::Value>{{"state", json::Value("failed")}};
    failed.status = SessionStatus::Failed;
    failed.error = EngineError{.code = "transportFailed", .provider_id = "jdtls", .session_id = "s1",
                               .stage = "serverRequest", .message = "Could not write to language-server stdin."};
    EXPECT_EQ(text(encode_lsp_events_response({.events = {failed}})),
              R"({"events":[{"type":"stateChanged","event":"session state changed","fields":{"state":"failed"},)"
              R"("sequence":3,"providerId":"jdtls","sessionId":"s1","status":"failed","error":{"code":"transportFailed",)"
              R"("providerId":"jdtls","sessionId":"s1","stage":"serverRequest","message":"Could not write to language-server stdin."}}],)"
              R"("projectPreparation":null})");

    EngineError full{.code = "c", .provider_id = "p", .session_id = "s", .stage = "st", .method = "m",
                     .document_uri = "u", .message = "msg", .underlying_message = "os",
                     .process_exit_code = -1,
                     .java_build_report = JavaBuildReport{JavaBuildMarkerScope::LaunchTarget, true, 12,
                                                          JavaBuildRecovery::RebuildJavaIndex},
                     .plugin_error_code = "E1"};
    LanguageServerEvent completed = event_of(LanguageServerEventType::RequestCompleted, 4);
    completed.operation_id = "op";
    completed.method = "textDocument/hover";
    completed.error = full;
    EXPECT_EQ(text(encode_lsp_events_response({.events = {completed}})),
              R"({"events":[{"type":"requestCompleted","sequence":4,"providerId":"jdtls","sessionId":"s1","operationId":"op",)"
              R"("method":"textDocument/hover","error":{"code":"c","providerId":"p","sessionId":"s","stage":"st","method":"m",)"
              R"("documentUri":"u","message":"msg","underlyingMessage":"os","processExitCode":-1,"javaBuildReport":)"
              R"({"markerScope":"launchTarget","builderFailedEarlier":true,"elapsedMilliseconds":12,"recovery":"rebuildJavaIndex"},)"
              R"("pluginErrorCode":"E1"}}],"projectPreparation":null})");
}

TEST(AnswersLspSession, ResultsDiagnosticsAndServerInfo) {
    LanguageServerEvent completed = event_of(LanguageServerEventType::RequestCompleted, 5);
    completed.operation_id = "op";
    completed.method = "m";
    completed.result = json::Value();  // a null result is still a result
    LanguageServerEvent published = event_of(LanguageServerEventType::Diagnostics, 6);
    published.uri = "file:///a.java";
    published.version = -2;
    published.diagnostics = std::vector<LspClientDiagnostic>{LspClientDiagnostic{
        .range = {{1, 2}, {1, 5}},
        .message = "bad",
        .tags = {1},
        .related_information = {{{"file:///b.java", {{0, 0}, {0, 1}}}, "see"}}}};
    LanguageServerEvent info = event_of(LanguageServerEventType::ServerInfoChanged, 7);
    info.server_info = ServerInfo{.name = "jdtls"};
    LanguageServerEvent features = event_of(LanguageServerEventType::FeaturesChanged, 8);
    features.capabilities = std::vector<std::string>{};
    EXPECT_EQ(text(encode_lsp_events_response({.events = {completed, published, info, features}})),
              R"({"events":[)"
              R"({"type":"requestCompleted","sequence":5,"providerId":"jdtls","sessionId":"s1","operationId":"op","method":"m","result":null},)"
              R"({"type":"diagnostics","sequence":6,"providerId":"jdtls","sessionId":"s1","uri":"file:///a.java","version":-2,)"
              R"("diagnostics":[{"range":{"start":{"line":1,"utf16Column":2},"end":{"line":1,"utf16Column":5}},"severity":null,)"
              R"("message":"bad","source":null,"code":null,"tags":[1],"relatedInformation":[{"location":{"uri":"file:///b.java",)"
              R"("range":{"start":{"line":0,"utf16Column":0},"end":{"line":0,"utf16Column":1}}},"message":"see"}]}]},)"
              R"({"type":"serverInfoChanged","sequence":7,"providerId":"jdtls","sessionId":"s1","serverInfo":{"name":"jdtls"}},)"
              R"({"type":"featuresChanged","sequence":8,"providerId":"jdtls","sessionId":"s1","capabilities":[]}],)"
              R"("projectPreparation":null})");
}

TEST(AnswersLspSession, SmallSessionAnswers) {
    EXPECT_EQ(text(encode_lsp_start_server_response({"lsp.java", "s1", SessionStatus::ProcessStarting, std::nullopt})),
              R"({"channel":"lsp.java","sessionId":"s1","status":"processStarting","processId":null})");
    EXPECT_EQ(text(encode_lsp_start_server_response({"c", "s", SessionStatus::Ready, 4294967295u})),
              R"({"channel":"c","sessionId":"s","status":"ready","processId":4294967295})");
    EXPECT_EQ(text(encode_lsp_sync_document_response({-1, true})), R"({"documentVersion":-1,"changed":true})");
    EXPECT_EQ(text(encode_host_notification_response(false)), R"({"delivered":false})");
    EXPECT_EQ(text(encode_workspace_configuration_update_response(true)), R"({"sent":true})");
    EXPECT_EQ(text(encode_engine_log_subject({"lsp", "jdtls-1"})), R"({"channel":"lsp","segment":"jdtls-1"})");
    EXPECT_EQ(text(encode_provider_operation_response({"op-9"})), R"({"operationId":"op-9"})");
}

}  // namespace
}  // namespace ombly

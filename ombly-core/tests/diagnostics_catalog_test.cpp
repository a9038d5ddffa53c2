#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "diagnostics/catalog.h"

namespace ombly::diagnostics::catalog {
namespace {

StructuredLogEvent scratch_event(LogLevel level = LogLevel::Warn) {
    StructuredLogEvent event;
    event.ts = "2024-05-01T10:00:00.000Z";
    event.level = level;
    event.event = "app.workspace.scratch_cleanup_failed";
    event.msg = "ignored";
    event.fields = {{"error", json::Value("Scratch cleanup failed")},
                    {"error_code", json::Value("eacces")},
                    {"error_domain", json::Value("io")}};
    return event;
}

std::int32_t code_of(StructuredLogEvent event, const json::Value& value = json::Value(json::Object())) {
    auto result = validate_event(event, value);
    return result ? 0 : result.error().code;
}

TEST(Catalog, IsSortedAndLooksUpExactly) {
    const auto all = entries();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    for (const CatalogEntry& entry : all) {
        EXPECT_TRUE(std::is_sorted(entry.fields.begin(), entry.fields.end(),
                                   [](const auto& a, const auto& b) { return a.name < b.name; }))
            << entry.name;
    }
    EXPECT_NE(lookup("vcs.host.cleanup_failed"), nullptr);
    EXPECT_EQ(lookup("VCS.host.cleanup_failed"), nullptr);
    EXPECT_EQ(lookup("vcs.host.cleanup_failed "), nullptr);
}

TEST(Catalog, ValidEventGetsChannelAndRenderedMessage) {
    StructuredLogEvent event = scratch_event();
    auto channel = validate_event(event, json::Value(json::Object()));
    ASSERT_TRUE(channel.ok());
    EXPECT_EQ(*channel, "app");
    EXPECT_EQ(event.msg, "Workspace scratch cleanup failed");

    StructuredLogEvent engine;
    engine.level = LogLevel::Debug;
    engine.event = "lsp.session.stage_changed";
    engine.fields = {{"server", json::Value("jdtls")}, {"stage", json::Value("registered")}};
    EXPECT_EQ(*validate_event(engine, json::Value()), "lsp/jdtls");
    EXPECT_EQ(engine.msg, "Language server jdtls host stage changed to registered");
}

TEST(Catalog, FieldFailuresHaveTheirCodes) {
    StructuredLogEvent event = scratch_event();
    event.fields.erase("error_code");
    EXPECT_EQ(code_of(event), -32054);
    event = scratch_event();
    event.fields["error_code"] = json::Value(13);
    EXPECT_EQ(code_of(event), 0);
    event.fields["error_code"] = json::Value(1.5);
    EXPECT_EQ(code_of(event), -32055);
    event = scratch_event();
    event.fields["extra"] = json::Value(1);
    EXPECT_EQ(code_of(event), -32056);
    EXPECT_EQ(code_of(scratch_event(LogLevel::Error)), -32057);
    event = scratch_event();
    event.event = "no.such";
    EXPECT_EQ(code_of(event), -32053);
}

TEST(Catalog, OptionalGroupsDurationsAndIdentifiers) {
    StructuredLogEvent grammar;
    grammar.level = LogLevel::Warn;
    grammar.event = "plugins.grammar.load_failed";
    grammar.fields = {{"plugin", json::Value("acme")}};
    EXPECT_EQ(code_of(grammar), 0);
    grammar.fields["error_domain"] = json::Value("io");
    EXPECT_EQ(code_of(grammar), -32054);
    grammar.fields = {{"plugin", json::Value("Acme")}};
    EXPECT_EQ(code_of(grammar), -32055);
    grammar.fields = {{"plugin", json::Value("con")}};
    EXPECT_EQ(code_of(grammar), -32055);
    grammar.fields = {{"plugin", json::Value("jdtls-1.2")}};
    EXPECT_EQ(*validate_event(grammar, json::Value()), "plugins/jdtls-1.2/host");

    StructuredLogEvent sampled;
    sampled.level = LogLevel::Debug;
    sampled.event = "perf.app.sampled";
    sampled.fields = {{"phase", json::Value("idle")}, {"duration", json::Value(5)}};
    EXPECT_EQ(code_of(sampled), -32056);
    sampled.fields = {{"phase", json::Value("idle")}, {"duration_ms", json::Value(-5)}};
    EXPECT_EQ(code_of(sampled), -32055);

    StructuredLogEvent finished;
    finished.level = LogLevel::Info;
    finished.event = "lsp.build.execution.finished";
    finished.fields = {{"server", json::Value("jdtls")}, {"waiters", json::Value(1)}};
    EXPECT_EQ(code_of(finished), -32054);
}

TEST(Catalog, TextAndPathValuesAreSanitised) {
    StructuredLogEvent stderr_event;
    stderr_event.level = LogLevel::Warn;
    stderr_event.event = "lsp.stderr.received";
    std::string long_text = "line one\nline two token=abc ";
    while (long_text.size() < 5000) long_text += "\xC3\xA9";
    stderr_event.fields = {{"diagnostic", json::Value(long_text)}, {"server", json::Value("jdtls")}};
    ASSERT_EQ(code_of(stderr_event), 0);
    ASSERT_TRUE(validate_event(stderr_event, json::Value()).ok());
    const std::string& stored = stderr_event.fields["diagnostic"].as_string();
    EXPECT_LE(stored.size(), 1024u);
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.rfind("line oneline two token=<redacted> ", 0), 0u);
    EXPECT_EQ(stored.size() % 2, 0u);  // the cut never splits the two-byte letters

    StructuredLogEvent redirect;
    redirect.level = LogLevel::Warn;
    redirect.event = "app.logging.redirect_failed";
    redirect.fields = {{"directory", json::Value("D:\\logs")},
                       {"error", json::Value("x")},
                       {"error_code", json::Value("e")},
                       {"error_domain", json::Value("io")}};
    ASSERT_EQ(*validate_event(redirect, json::Value()), "app");
    EXPECT_EQ(redirect.msg, "Application log redirect to <PATH> failed");
    redirect.fields["directory"] = json::Value("src/Main.java");
    ASSERT_TRUE(validate_event(redirect, json::Value()).ok());
    EXPECT_EQ(redirect.fields["directory"], json::Value("src/Main.java"));
    redirect.fields["directory"] = json::Value("/home/ann/logs");
    ASSERT_TRUE(validate_event(redirect, json::Value()).ok());
    EXPECT_EQ(redirect.fields["directory"], json::Value("<HOME>/logs"));
}

TEST(Catalog, LogSummaryEvents) {
    StructuredLogEvent dropped;
    dropped.level = LogLevel::Error;
    dropped.event = "log.dropped";
    dropped.fields = {{"count", json::Value(3)}};
    EXPECT_EQ(*validate_event(dropped, json::Value()), "app");
    json::Object with_channel;
    with_channel.insert("channel", json::Value("lsp/jdtls"));
    EXPECT_EQ(*validate_event(dropped, json::Value(with_channel)), "lsp/jdtls");
    dropped.fields["other"] = json::Value(1);
    EXPECT_EQ(code_of(dropped), -32055);
    dropped.fields = {{"count", json::Value(-1)}};
    EXPECT_EQ(code_of(dropped), -32055);
}

}  // namespace
}  // namespace ombly::diagnostics::catalog

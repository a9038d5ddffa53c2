// Output capture (lines, progress coalescing, limits, configuration redaction), progress
// parsing, the started notice and published events.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/invocation_events.h"
#include "git/progress.h"
#include "git_test_support.h"
#include "json/reader.h"

namespace ombly::git {
namespace {

using git_test::BoundEvents;
using git_test::EventLog;
using Stream = OutputStreamKind;

struct Line {
    std::string stream;
    std::string text;
    bool progress;
    bool truncated;
    friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.stream << ":" << line.text.substr(0, 40) << (line.progress ? " P" : "") << (line.truncated ? " T" : "");
}

std::vector<Line> lines_of(const EventLog& log) {
    std::vector<Line> lines;
    for (const auto& event : log.of_type("output")) {
        auto value = json::parse(event, {});
        lines.push_back(Line{value->find("stream")->as_string(), value->find("text")->as_string(),
                             value->find("progress")->as_bool(), value->find("truncated")->as_bool()});
    }
    return lines;
}

struct Capture {
    EventLog log;
    EventTarget target{log.sink(), "op", 1};
    OutputLimiter limiter;
    void feed(Stream stream, std::string_view chunk) { limiter.capture(target, stream, chunk); }
    std::vector<Line> finish() {
        limiter.flush(target);
        return lines_of(log);
    }
};

TEST(OutputCapture, LinesAndProgressCoalescing) {
    const struct {
        std::vector<std::string> chunks;  // all on stderr
        std::vector<Line> lines;
    } cases[] = {
        {{"a\r\nb\n"}, {{"stderr", "a", false, false}, {"stderr", "b", false, false}}},
        {{"a\rb\n"}, {{"stderr", "a", true, false}, {"stderr", "a", false, false}, {"stderr", "b", false, false}}},
        {{"Receiving objects:  10% (1/10)\r", "Receiving objects:  50% (5/10)\r", "Receiving objects: 100% (10/10), done.\n"},
         {{"stderr", "Receiving objects:  10% (1/10)", true, false},
          {"stderr", "Receiving objects:  50% (5/10)", true, false},
          {"stderr", "Receiving objects: 100% (10/10), done.", false, false}}},
        {{"Counting objects: 50% (1/2)\r", "Compressing objects: 50% (1/2)\r"},
         {{"stderr", "Counting objects: 50% (1/2)", true, false},
          {"stderr", "Counting objects: 50% (1/2)", false, false},
          {"stderr", "Compressing objects: 50% (1/2)", true, false},
          {"stderr", "Compressing objects: 50% (1/2)", false, false}}},
        {{"split\r", "\nnext\n"}, {{"stderr", "split", false, false}, {"stderr", "next", false, false}}},
        {{"no end"}, {{"stderr", "no end", false, false}}},
    };
    for (const auto& c : cases) {
        Capture capture;
        for (const auto& chunk : c.chunks) capture.feed(Stream::Stderr, chunk);
        EXPECT_EQ(capture.finish(), c.lines) << c.chunks[0];
    }
}

TEST(OutputCapture, LongLinesAreReplacedByTheLineNotice) {
    Capture capture;
    std::string chunk(16'384, 'x');
    chunk.push_back('\n');
    chunk.append(16'385, 'y');
    chunk.push_back('\n');
    capture.feed(Stream::Stdout, chunk);
    const auto lines = capture.finish();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.size(), 16'384u);
    EXPECT_EQ(lines[1], (Line{"stdout", "[Git output line omitted: size limit]", false, true}));
}

TEST(OutputCapture, TheByteLimitDropsTheChunkThatCrossesIt) {
    Capture capture;
    std::string line(1023, 'z');
    line.push_back('\n');
    for (int i = 0; i < 512; ++i) capture.feed(Stream::Stdout, line);  // exactly 524,288 bytes
    capture.feed(Stream::Stdout, "x\n");
    capture.feed(Stream::Stdout, "later\n");
    const auto lines = capture.finish();
    ASSERT_EQ(lines.size(), 513u);
    EXPECT_EQ(lines.back(), (Line{"stderr", "[Further Git output omitted: diagnostic limit]", false, true}));
}

TEST(OutputCapture, TheLineLimitReplacesLine4097) {
    Capture capture;
    std::string chunk;
    for (int i = 0; i < 4100; ++i) chunk += "l\n";
    capture.feed(Stream::Stdout, chunk);
    const auto lines = capture.finish();
    ASSERT_EQ(lines.size(), 4097u);
    EXPECT_EQ(lines.back(), (Line{"stdout", "[Further Git output omitted: diagnostic limit]", false, true}));
}

TEST(OutputCapture, UserInformationInUrlsIsRedactedAndBadBytesReplaced) {
    Capture capture;
    capture.feed(Stream::Stderr, "From HTTPS://me:pw@host/r\n\xff\n");
    const auto lines = capture.finish();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "From HTTPS://redacted@host/r");
    EXPECT_EQ(lines[1].text, "\xEF\xBF\xBD");
}

TEST(OutputCapture, ConfigurationReadsHideTheirValues) {
    const struct {
        std::vector<std::string> arguments;
        bool redacted;
    } cases[] = {
        {{"config", "--get", "user.name"}, false},
        {{"config", "--get", "remote.origin.url"}, false},
        {{"config", "--get", "ombly.fetch.prune"}, false},
        {{"config", "--get", "credential.helper"}, true},
        {{"config", "--list"}, true},
        {{"config", "--get-regexp", "user.name"}, true},
        {{"-C", "d", "status"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(needs_config_redaction(c.arguments), c.redacted) << c.arguments.back();

    Capture capture;
    capture.limiter.set_config_redaction(true);
    capture.feed(Stream::Stdout, "");
    capture.feed(Stream::Stdout, "token=abc\n");
    capture.feed(Stream::Stdout, "more\n");
    capture.feed(Stream::Stderr, "warning\n");
    EXPECT_EQ(capture.finish(), (std::vector<Line>{
                                    {"stdout", "[Git configuration values redacted; inspect Git settings for supported values]", false, false},
                                    {"stderr", "warning", false, false}}));
}

TEST(Progress, ParsesGitProgressLines) {
    using D = ProgressDetails;
    const struct {
        const char* line;
        std::optional<D> details;
    } cases[] = {
        {"remote: Counting objects:  45% (9/20)", D{"counting", 45, 9, 20}},
        {"Receiving objects: 100% (20/20), 1.20 MiB, done.", D{"receiving", 100, 20, 20}},
        {"Resolving deltas: 7% (3/2)", D{"resolving", 7, std::nullopt, std::nullopt}},
        {"Counting objects: 101% (1/2)", D{"counting", std::nullopt, 1, 2}},
        {"Counting objects: 5% (1 / 2)", D{"counting", 5, std::nullopt, std::nullopt}},
        {"remote:   Counting objects: 5% (1/20)", std::nullopt},
        {"Counting objects:", D{"counting", std::nullopt, std::nullopt, std::nullopt}},
        {"Already up to date.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_progress(c.line), c.details) << c.line;
}

TEST(StartedNotice, SplitsGlobalAndDisplayArguments) {
    testing_support::TestCore test;
    EventLog log;
    BoundEvents bound(test.context, log);
    auto recorder = begin_invocation(test.context.events, test.context.git_policy);
    ASSERT_TRUE(recorder);
    recorder->report_started("/w", {"-C", "/p", "status"}, std::string("/usr/bin/git"));
    recorder->finish(0, std::nullopt, false);
    auto second = begin_invocation(test.context.events, test.context.git_policy);
    second->report_started("/w", {"--no-pager"}, std::nullopt);
    auto third = begin_invocation(test.context.events, test.context.git_policy);
    third->report_started("/w", {"config", "--get", "https://u:p@h/x"}, std::nullopt);
    const auto started = log.of_type("started");
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0],
              R"({"operationId":"op","type":"started","source":"unknown","executable":"/usr/bin/git","temporaryConfig":[["color.ui","false"],["core.quotepath","false"],["log.showSignature","false"]],"invocationId":1,"workingDirectory":"/w","arguments":["-C","/p","status"],"displayArguments":["status"],"globalArguments":["-c","color.ui=false","-c","core.quotepath=false","-c","log.showSignature=false","-C","/p"]})");
    EXPECT_EQ(started[1],
              R"({"operationId":"op","type":"started","source":"unknown","executable":null,"temporaryConfig":[],"invocationId":2,"workingDirectory":"/w","arguments":["--no-pager"],"displayArguments":["--no-pager"],"globalArguments":[]})");
    EXPECT_NE(started[2].find(R"("temporaryConfig":[],"invocationId":3)"), std::string::npos);
    EXPECT_NE(started[2].find(R"("https://redacted@h/x")"), std::string::npos);
}

TEST(PublishedEvents, RemoteResultsCarryTheLatestNetworkInvocation) {
    testing_support::TestCore test;
    EventLog log;
    BoundEvents bound(test.context, log, "op-7");
    json::Object early;
    early.append_new("type", json::Value("remoteResult"));
    emit_event(test.context.events, early);
    auto recorder = begin_invocation(test.context.events, test.context.git_policy);
    recorder->report_started("/w", {"fetch", "origin"}, std::nullopt);
    json::Object later;
    later.append_new("operationId", json::Value("mine"));
    later.append_new("type", json::Value("remoteResult"));
    emit_event(test.context.events, later);
    ASSERT_EQ(log.of_type("remoteResult").size(), 2u);
    EXPECT_EQ(log.of_type("remoteResult")[0], R"({"type":"remoteResult","invocationId":null,"operationId":"op-7"})");
    EXPECT_EQ(log.of_type("remoteResult")[1], R"({"operationId":"op-7","type":"remoteResult","invocationId":1})");
}

TEST(PublishedEvents, TheBoundContextsOwnSinkCanDeliver) {
    testing_support::TestCore test;
    // The sink named here is the bound context's own member; the sink must stay alive for the call.
    EventLog log;
    BoundEvents bound(test.context, log, "op-9");
    send_request_started(test.context.events->sink, "op-9");
    send_request_finished(test.context.events->sink, "op-9", json::Value());
    EXPECT_EQ(log.of_type("requestStarted").size(), 1u);
    EXPECT_EQ(log.of_type("requestFinished").size(), 1u);
    EXPECT_NE(test.context.events, nullptr);
}

TEST(PublishedEvents, NothingWithoutAContext) {
    testing_support::TestCore test;
    EXPECT_EQ(test.context.events, nullptr);
    EXPECT_FALSE(begin_invocation(test.context.events, test.context.git_policy));
    emit_event(test.context.events, json::Object{});  // dropped without a receiver
}

}  // namespace
}  // namespace ombly::git

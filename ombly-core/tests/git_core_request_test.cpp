#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "runtime/command_call.h"
#include "runtime/core.h"
#include "runtime/git_core_request.h"

namespace ombly {
namespace {

class EventLog {
public:
    git::ExecutionEventSink sink() {
        return std::make_shared<const std::function<void(std::string_view)>>(
            [this](std::string_view event) { events.emplace_back(event); });
    }
    std::vector<std::string> events;
};

TEST(GitCoreRequest, ReportsTheStartAndTheFailureSummaryOfARequest) {
    Core core;
    EventLog log;
    const std::string response =
        core.handle_with_events(R"({"id":"a","operationId":"op-1","command":"no.such"})", log.sink());
    EXPECT_EQ(response,
              R"({"id":"a","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":"no.such"}})");
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              R"({"operationId":"op-1","type":"requestStarted"})",
                              R"({"operationId":"op-1","type":"requestFinished","error":{"code":"not_supported","message":"Unsupported core command","details":"no.such"}})",
                          }));
}

TEST(GitCoreRequest, ASuccessfulRequestFinishesWithoutASummary) {
    Core core;
    EventLog log;
    core.handle_with_events(R"({"id":"k","command":"core.ping"})", log.sink());
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0], R"({"operationId":"k","type":"requestStarted"})");
    EXPECT_EQ(log.events[1], R"({"operationId":"k","type":"requestFinished","error":null})");
}

TEST(GitCoreRequest, TextThatIsNoRequestStillGetsItsSummary) {
    Core core;
    EventLog log;
    core.handle_with_events("not json", log.sink());
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0],
              R"({"operationId":"","type":"requestFinished","error":{"code":"invalid_request","message":"Invalid JSON request","details":"expected ident at line 1 column 2"}})");
}

struct SummaryCase {
    const char* response;
    const char* summary;
};

TEST(GitCoreRequest, BuildsTheSummaryFromTheFirstSourceThatHasOne) {
    const SummaryCase cases[] = {
        {R"({"id":null,"ok":false,"error":{"code":"timed_out","message":"Operation timed out"}})",
         R"({"code":"timed_out","message":"Operation timed out","details":null})"},
        {R"({"id":null,"ok":true,"data":{"operationError":{"code":"process_failed","message":"push failed"},"exitCode":1}})",
         R"({"code":"process_failed","message":"push failed","details":null})"},
        {R"({"id":null,"ok":true,"data":{"operationError":"text","exitCode":1}})",
         R"({"code":null,"message":"Git operation failed","details":null})"},
        {R"({"id":null,"ok":true,"data":{"operationError":null,"exitCode":128}})",
         R"({"code":"process_failed","message":"Git exited with code 128"})"},
        {R"({"id":null,"ok":true,"data":{"exitCode":-1}})", R"({"code":"process_failed","message":"Git exited with code -1"})"},
        {R"({"id":null,"ok":true,"data":{"exitCode":0}})", "null"},
        {R"({"id":null,"ok":true,"data":{"exitCode":1.5}})", "null"},
        {R"({"id":null,"ok":true,"data":{"exitCode":18446744073709551615}})", "null"},
        {R"({"id":null,"ok":false,"error":{"code":"unknown","message":"fetch https://me:s3cret@example.com/r.git failed","details":"ssh://git@host/x"}})",
         R"({"code":"unknown","message":"fetch https://redacted@example.com/r.git failed","details":"ssh://redacted@host/x"})"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.response);
        EXPECT_EQ(*json::write(failure_summary(c.response)), c.summary);
    }
}

TEST(GitCoreRequest, RedactsUserInformationOnlyInUrls) {
    const char* cases[][2] = {
        {"https://user:pw@host/p", "https://redacted@host/p"},
        {"HTTP://u@h", "HTTP://redacted@h"},
        {"xssh://u@h", "xssh://redacted@h"},
        {"https://host/p@x", "https://host/p@x"},
        {"https://@host", "https://@host"},
        {"ftp://u:p@host", "ftp://redacted@host"},
        {"https://u:p@ss@host/r", "https://redacted@host/r"},
        {"push me:pw@host:r.git", "push redacted@host:r.git"},
        {"git@host:r.git", "git@host:r.git"},
        {"a https://u @h", "a https://u @h"},
        {"one https://a@h two http://b:c@i", "one https://redacted@h two http://redacted@i"},
    };
    for (const auto& c : cases) EXPECT_EQ(git::redact_command_text(c[0]), c[1]);
}

TEST(GitCoreRequest, CommandTextAlsoLosesSecretsGivenByKey) {
    EXPECT_EQ(git::redact_command_text("push https://u:p@h/r token=abc123def password=hunter2"),
              "push https://redacted@h/r token=<redacted> password=<redacted>");
}

CoreResult<json::Value> capture_request_sink(CommandCall& call) {
    const request_events::RequestEventSink* sink = call.context.request_sink;
    return json::Value(sink ? sink->operation_id : std::string("none"));
}

TEST(GitCoreRequest, HandlersFindTheRequestsSinkAndOnlyThatRequestHasIt) {
    Core core;
    core.replace_handler_for_testing(CoreCommand::CorePing, &capture_request_sink);
    EventLog log;
    EXPECT_EQ(core.handle_with_events(R"({"id":"only-id","command":"core.ping"})", log.sink()),
              R"({"id":"only-id","ok":true,"data":"only-id"})");
    // The next request without a sink has none.
    EXPECT_EQ(core.handle(R"({"id":"later","command":"core.ping"})"), R"({"id":"later","ok":true,"data":"none"})");
}

// A handler that dispatches a request of its own on its thread: the inner request publishes
// into the outer one's sink and takes over its operation id; it has a context of its own.
CoreResult<json::Value> dispatch_nested(CommandCall& call) {
    if (call.payload.is_null()) return json::Value("inner");
    const std::string inner = call.context.core.handle_nested(call.context, R"({"id":"inner","command":"core.ping"})");
    return json::Value(inner);
}

TEST(GitCoreRequest, NestedRequestsPublishIntoTheOuterSink) {
    Core core;
    core.replace_handler_for_testing(CoreCommand::CorePing, &dispatch_nested);
    EventLog log;
    EXPECT_EQ(core.handle_with_events(R"({"id":"outer","command":"core.ping","payload":{}})", log.sink()),
              R"({"id":"outer","ok":true,"data":"{\"id\":\"inner\",\"ok\":true,\"data\":\"inner\"}"})");
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              R"({"operationId":"outer","type":"requestStarted"})",
                              R"({"operationId":"inner","type":"requestStarted"})",
                              R"({"operationId":"inner","type":"requestFinished","error":null})",
                          }));
}

}  // namespace
}  // namespace ombly

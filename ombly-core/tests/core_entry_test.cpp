#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "remote/workspace.h"
#include "runtime/command_handlers.h"
#include "runtime/core_entry.h"
#include "runtime/git_core_request.h"

namespace ombly {
namespace {

struct ExchangeCase {
    const char* request;
    const char* response;
};

void expect_exchanges(std::initializer_list<ExchangeCase> cases) {
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(handle_core_request(c.request), c.response);
    }
}

std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(CoreEntry, AnswersUnreadableEnvelopesWithThePositionOfTheFault) {
    expect_exchanges({
        {"",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"EOF while parsing a value at line 1 column 0"}})"},
        {"  ",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"EOF while parsing a value at line 1 column 2"}})"},
        {R"({"id":7,"command":"core.ping"})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"invalid type: integer `7`, expected a string at line 1 column 30"}})"},
        {R"({"id":"a","id":"b","command":"core.ping"})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"duplicate field `id` at line 1 column 14"}})"},
        {R"({"id":"a"})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"missing field `command` at line 1 column 10"}})"},
        {R"({"command":"core.ping","timeoutMilliseconds":-1})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"invalid value: integer `-1`, expected u64 at line 1 column 48"}})"},
        {R"({"command":"core.ping","gitExecution":"x"})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"invalid type: string \"x\", expected struct GitExecutionOptions at line 1 column 42"}})"},
        {R"({"command":"core.ping","gitExecution":{"executable":"/usr/bin/git","colour":true}})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"unknown field `colour`, expected one of `executable`, `interactive`, `useCredentialHelper`, `fetchDefaults`, `detailedFetch`, `source` at line 1 column 82"}})"},
        {R"({"command":"core.ping","gitExecution":{"fetchDefaults":{"remote":"o","depth":1}}})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"unknown field `depth`, expected one of `remote`, `prune`, `submodules`, `tags` at line 1 column 81"}})"},
        {R"({"command":"core.ping","remoteWorkspace":{"sessionId":"s","localRoot":"/a"}})",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"missing field `remoteRoot` at line 1 column 76"}})"},
        {R"([{"command":"core.ping"}])",
         R"({"id":null,"ok":false,"error":{"code":"invalid_request","message":"Invalid JSON request","details":"invalid type: sequence, expected struct CoreRequest at line 1 column 25"}})"},
    });
    const std::string trailing = handle_core_request(R"({"command":"core.ping"} x)");
    EXPECT_NE(trailing.find(R"("details":"trailing characters at line 1 column 25")"), std::string::npos) << trailing;
}

TEST(CoreEntry, PayloadMayNestOneLevelLessThanTheLimit) {
    const std::string within = R"({"id":"n","command":"core.ping","payload":)" + nested_arrays(126) + "}";
    EXPECT_EQ(handle_core_request(within), R"({"id":"n","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})");
    const std::string beyond = R"({"id":"n","command":"core.ping","payload":)" + nested_arrays(127) + "}";
    EXPECT_NE(handle_core_request(beyond).find(R"("details":"recursion limit exceeded at line 1 column 169")"),
              std::string::npos);
}

TEST(CoreEntry, PingAnswersItsVersionsWhateverThePayload) {
    expect_exchanges({
        {R"({"command":"core.ping","unknownKey":[1,2,3]})",
         R"({"id":null,"ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
        {R"({"id":"p","command":"core.ping","payload":{"anything":true},"timeoutMilliseconds":18446744073709551615})",
         R"({"id":"p","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
    });
    EXPECT_EQ(std::string(R"({"protocolVersion":1,"coreVersion":"0.1.0"})").size(), 43u);
}

TEST(CoreEntry, ResolvesCommandNamesExactly) {
    expect_exchanges({
        {R"({"id":"u","command":"core.Ping"})",
         R"({"id":"u","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":"core.Ping"}})"},
        {R"({"id":"u","command":" core.ping"})",
         R"({"id":"u","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":" core.ping"}})"},
        {R"({"id":"n","command":"git.diff","payload":{}})",
         R"({"id":"n","ok":false,"error":{"code":"not_supported","message":"This command is not available in this build","details":"git.diff"}})"},
    });
}

TEST(CoreEntry, ChecksTheGitExecutionOptionsBeforeTheCommand) {
    expect_exchanges({
        {R"({"id":"g","command":"core.ping","gitExecution":{"executable":"bin/git"}})",
         R"({"id":"g","ok":false,"error":{"code":"invalid_request","message":"Git executable must be an absolute path"}})"},
        {R"({"id":"g","command":"no.such","gitExecution":{"executable":"git"}})",
         R"({"id":"g","ok":false,"error":{"code":"invalid_request","message":"Git executable must be an absolute path"}})"},
        {R"({"id":"g","command":"core.ping","gitExecution":{"fetchDefaults":{"prune":false,"tags":"prune"}}})",
         R"({"id":"g","ok":false,"error":{"code":"invalid_request","message":"Tag pruning requires pruning stale references"}})"},
        {R"({"id":"g","command":"core.ping","gitExecution":{"executable":"/usr/bin/git","source":"user"}})",
         R"({"id":"g","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
    });
}

class FakeSession : public remote::RemoteSession {
public:
    explicit FakeSession(std::string id) : id_(std::move(id)) {}
    const std::string& id() const override { return id_; }
    void close() override {}

private:
    std::string id_;
};

TEST(CoreEntry, AcceptsRemoteWorkspacesOnlyForCommandsWithAnAdapter) {
    remote::sessions::register_session(std::make_shared<FakeSession>("live"));
    expect_exchanges({
        {R"({"id":"r","command":"core.ping","remoteWorkspace":{"sessionId":"live","localRoot":"/a","remoteRoot":"/b"}})",
         R"({"id":"r","ok":false,"error":{"code":"not_supported","message":"This command has no remote workspace adapter"}})"},
        {R"({"id":"r","command":"no.such","remoteWorkspace":{"sessionId":"live","localRoot":"/a","remoteRoot":"/b"}})",
         R"({"id":"r","ok":false,"error":{"code":"not_supported","message":"This command has no remote workspace adapter"}})"},
        {R"({"id":"r","command":"git.status","remoteWorkspace":{"sessionId":"gone","localRoot":"/a","remoteRoot":"/b"}})",
         R"({"id":"r","ok":false,"error":{"code":"connection_closed","message":"The remote connection is closed"}})"},
        {R"({"id":"r","command":"git.noSuchThing","remoteWorkspace":{"sessionId":"live","localRoot":"/home/u/p","remoteRoot":"/srv/p"}})",
         R"({"id":"r","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":"git.noSuchThing"}})"},
    });
    const char* bad_roots[][2] = {{"/", "/srv"}, {"/a/../b", "/srv"}, {"a/b", "/srv"}, {"/a", "srv"}, {"/a", "/srv/.."}};
    for (const auto& roots : bad_roots) {
        const std::string request = std::string(R"({"id":"r","command":"file.read","remoteWorkspace":{"sessionId":"live","localRoot":")") +
                                    roots[0] + R"(","remoteRoot":")" + roots[1] + R"("}})";
        SCOPED_TRACE(request);
        EXPECT_EQ(handle_core_request(request),
                  R"({"id":"r","ok":false,"error":{"code":"invalid_request","message":"Workspace roots must be absolute without parent components"}})");
    }
    remote::sessions::disconnect("live");
}

TEST(CoreEntry, ActionSearchAnswersMatchingPositions) {
    expect_exchanges({
        {R"({"id":"s","command":"search.actions","payload":{"query":"Git Status","candidates":[{"texts":["Git","Status"]},{"texts":["Status","Git"]},{"texts":[]},{"texts":["gitstatus"],"extra":1}]}})",
         R"({"id":"s","ok":true,"data":{"indices":[0,3]}})"},
        {R"({"id":"s","command":"search.actions","payload":{"query":"  ","candidates":[{"texts":[]},{"texts":["x"]}]}})",
         R"({"id":"s","ok":true,"data":{"indices":[0,1]}})"},
        {R"({"id":"s","command":"search.actions","payload":{"query":1,"candidates":[]}})",
         R"({"id":"s","ok":false,"error":{"code":"invalid_request","message":"Invalid agent management request","details":"invalid type: integer `1`, expected a string"}})"},
        {R"({"id":"s","command":"search.actions","payload":{"query":"a"}})",
         R"({"id":"s","ok":false,"error":{"code":"invalid_request","message":"Invalid agent management request","details":"missing field `candidates`"}})"},
    });
    const std::string long_query =
        R"({"id":"s","command":"search.actions","payload":{"query":")" + std::string(4097, 'a') + R"(","candidates":[]}})";
    EXPECT_EQ(handle_core_request(long_query),
              R"({"id":"s","ok":false,"error":{"code":"invalid_request","message":"Action search exceeds its input budget"}})");
}

// Swaps in a handler for one command for the duration of a test.
class ReplacedHandler {
public:
    ReplacedHandler(CoreCommand command, CommandHandler handler) : command_(command) {
        replace_handler_for_testing(command, handler);
    }
    ~ReplacedHandler() { replace_handler_for_testing(command_, nullptr); }

private:
    CoreCommand command_;
};

CoreResult<json::Value> succeed_after_20ms(CommandCall&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return json::Value("done");
}

TEST(CoreEntry, ASuccessPastItsDeadlineIsAnsweredTimedOutExceptACommitStep) {
    ReplacedHandler ping(CoreCommand::CorePing, &succeed_after_20ms);
    ReplacedHandler step(CoreCommand::GitWorkspaceCommitStep, &succeed_after_20ms);
    expect_exchanges({
        {R"({"id":"d","command":"core.ping","timeoutMilliseconds":5})",
         R"({"id":"d","ok":false,"error":{"code":"timed_out","message":"Operation timed out"}})"},
        {R"({"id":"d","command":"git.workspaceCommitStep","timeoutMilliseconds":5})",
         R"({"id":"d","ok":true,"data":"done"})"},
    });
}

bool handler_ran = false;
CoreResult<json::Value> note_run(CommandCall&) {
    handler_ran = true;
    return json::Value();
}

TEST(CoreEntry, ARequestCancelledBeforeItsFirstCheckNeverReachesItsHandler) {
    ReplacedHandler ping(CoreCommand::CorePing, &note_run);
    handler_ran = false;
    // The start event is published between registration and the first check.
    auto sink = std::make_shared<const std::function<void(std::string_view)>>(
        [](std::string_view) { cancellation::cancel_operation("early"); });
    const std::string response =
        run_git_core_request(R"({"id":"x","operationId":"early","command":"core.ping"})", sink);
    EXPECT_EQ(response, R"({"id":"x","ok":false,"error":{"code":"cancelled","message":"Operation was cancelled"}})");
    EXPECT_FALSE(handler_ran);
}

CoreResult<json::Value> dispatch_inner_request(CommandCall&) {
    std::string inner = handle_core_request(R"({"id":"inner","command":"search.actions","timeoutMilliseconds":1,"payload":{"query":"","candidates":[]}})");
    // The inner request's expired deadline must not leak into the outer one.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (auto check = cancellation::check_current_operation(); !check) return fail(std::move(check).error());
    return json::Value(inner.find(R"("ok":true)") != std::string::npos);
}

TEST(CoreEntry, NestedRequestsLeaveTheOuterContextAsTheyFoundIt) {
    ReplacedHandler ping(CoreCommand::CorePing, &dispatch_inner_request);
    EXPECT_EQ(handle_core_request(R"({"id":"outer","command":"core.ping","gitExecution":{"executable":"/opt/git"}})"),
              R"({"id":"outer","ok":true,"data":true})");
    // And the thread is left as it was before any request.
    EXPECT_TRUE(cancellation::check_current_operation());
    EXPECT_EQ(remote::workspace::current(), nullptr);
    EXPECT_EQ(execution_policy::current_policy(), GitExecutionOptions{});
}

CoreResult<json::Value> answer_invalid_utf8(CommandCall&) { return json::Value(std::string("\xFF")); }

TEST(CoreEntry, AResponseThatCannotBeWrittenGetsTheFallback) {
    ReplacedHandler ping(CoreCommand::CorePing, &answer_invalid_utf8);
    EXPECT_EQ(handle_core_request(R"({"id":"keep-out","command":"core.ping"})"),
              R"({"id":null,"ok":false,"error":{"code":"unknown","message":"Could not encode core response"}})");
}

CoreResult<json::Value> throw_out_of_handler(CommandCall&) { throw std::runtime_error("broken invariant"); }

TEST(CoreEntry, AnInternalFaultNeverEscapesTheEntry) {
    ReplacedHandler ping(CoreCommand::CorePing, &throw_out_of_handler);
    EXPECT_EQ(handle_core_request(R"({"id":"x","command":"core.ping","timeoutMilliseconds":1000,"operationId":"thrown"})"),
              encoding_fallback_response());
    // The registration was undone on the way out.
    EXPECT_FALSE(cancellation::cancel_operation("thrown"));
    EXPECT_TRUE(cancellation::check_current_operation());
}

}  // namespace
}  // namespace ombly

namespace ombly {
namespace {

TEST(CoreEntry, AskpassHelperWithoutAnEndpointPrintsNothingAndFails) {
    ::unsetenv("OMBLY_GIT_ASKPASS_ADDRESS");
    ::unsetenv("OMBLY_GIT_ASKPASS_TOKEN");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(run_askpass_helper("Password for 'https://example.com':"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace ombly

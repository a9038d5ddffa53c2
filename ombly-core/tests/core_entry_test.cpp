#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core_fixture.h"
#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "remote/workspace.h"
#include "runtime/command_call.h"
#include "runtime/core.h"
#include "runtime/core_entry.h"

namespace ombly {
namespace {

struct ExchangeCase {
    const char* request;
    const char* response;
};

// Every test drives a core of its own.
class CoreEntry : public ::testing::Test {
protected:
    void expect_exchanges(std::initializer_list<ExchangeCase> cases) {
        for (const ExchangeCase& c : cases) {
            SCOPED_TRACE(c.request);
            EXPECT_EQ(core.handle(c.request), c.response);
        }
    }

    Core core;
};

std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(CoreEntry, AnswersUnreadableEnvelopesWithThePositionOfTheFault) {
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
    const std::string trailing = core.handle(R"({"command":"core.ping"} x)");
    EXPECT_NE(trailing.find(R"("details":"trailing characters at line 1 column 25")"), std::string::npos) << trailing;
}

TEST_F(CoreEntry, PayloadMayNestOneLevelLessThanTheLimit) {
    const std::string within = R"({"id":"n","command":"core.ping","payload":)" + nested_arrays(126) + "}";
    EXPECT_EQ(core.handle(within), R"({"id":"n","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})");
    const std::string beyond = R"({"id":"n","command":"core.ping","payload":)" + nested_arrays(127) + "}";
    EXPECT_NE(core.handle(beyond).find(R"("details":"recursion limit exceeded at line 1 column 169")"),
              std::string::npos);
}

TEST_F(CoreEntry, PingAnswersItsVersionsWhateverThePayload) {
    expect_exchanges({
        {R"({"command":"core.ping","unknownKey":[1,2,3]})",
         R"({"id":null,"ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
        {R"({"id":"p","command":"core.ping","payload":{"anything":true},"timeoutMilliseconds":18446744073709551615})",
         R"({"id":"p","ok":true,"data":{"protocolVersion":1,"coreVersion":"0.1.0"}})"},
    });
    EXPECT_EQ(std::string(R"({"protocolVersion":1,"coreVersion":"0.1.0"})").size(), 43u);
}

TEST_F(CoreEntry, ResolvesCommandNamesExactly) {
    expect_exchanges({
        {R"({"id":"u","command":"core.Ping"})",
         R"({"id":"u","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":"core.Ping"}})"},
        {R"({"id":"u","command":" core.ping"})",
         R"({"id":"u","ok":false,"error":{"code":"not_supported","message":"Unsupported core command","details":" core.ping"}})"},
        {R"({"id":"n","command":"git.diff","payload":{}})",
         R"({"id":"n","ok":false,"error":{"code":"not_supported","message":"This command is not available in this build","details":"git.diff"}})"},
    });
}

TEST_F(CoreEntry, ChecksTheGitExecutionOptionsBeforeTheCommand) {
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

TEST_F(CoreEntry, AcceptsRemoteWorkspacesOnlyForCommandsWithAnAdapter) {
    core.remote_sessions().register_session(std::make_shared<testing_support::IdleRemoteSession>("live"));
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
        EXPECT_EQ(
            core.handle(request),
            R"({"id":"r","ok":false,"error":{"code":"invalid_request","message":"Workspace roots must be absolute without parent components"}})");
    }
    core.remote_sessions().disconnect("live");
}

TEST_F(CoreEntry, ActionSearchAnswersMatchingPositions) {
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
    EXPECT_EQ(
        core.handle(long_query),
        R"({"id":"s","ok":false,"error":{"code":"invalid_request","message":"Action search exceeds its input budget"}})");
}

// Swaps in a handler for one command of a core for the duration of a test.
class ReplacedHandler {
public:
    ReplacedHandler(Core& core, CoreCommand command, CommandHandler handler) : core_(core), command_(command) {
        core_.replace_handler_for_testing(command, handler);
    }
    ~ReplacedHandler() { core_.replace_handler_for_testing(command_, nullptr); }

private:
    Core& core_;
    CoreCommand command_;
};

CoreResult<json::Value> succeed_after_20ms(CommandCall&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return json::Value("done");
}

TEST_F(CoreEntry, ASuccessPastItsDeadlineIsAnsweredTimedOutExceptACommitStep) {
    ReplacedHandler ping(core, CoreCommand::CorePing, &succeed_after_20ms);
    ReplacedHandler step(core, CoreCommand::GitWorkspaceCommitStep, &succeed_after_20ms);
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

TEST_F(CoreEntry, ARequestCancelledBeforeItsFirstCheckNeverReachesItsHandler) {
    ReplacedHandler ping(core, CoreCommand::CorePing, &note_run);
    handler_ran = false;
    // The start event is published between registration and the first check.
    auto sink = std::make_shared<const std::function<void(std::string_view)>>(
        [this](std::string_view) { core.cancel_operation("early"); });
    const std::string response =
        core.handle_with_events(R"({"id":"x","operationId":"early","command":"core.ping"})", sink);
    EXPECT_EQ(response, R"({"id":"x","ok":false,"error":{"code":"cancelled","message":"Operation was cancelled"}})");
    EXPECT_FALSE(handler_ran);
}

CoreResult<json::Value> dispatch_inner_request(CommandCall& call) {
    std::string inner = call.context.core.handle(
        R"({"id":"inner","command":"search.actions","timeoutMilliseconds":1,"gitExecution":{"executable":"/opt/inner-git"},"payload":{"query":"","candidates":[]}})");
    // The inner request's expired deadline must not leak into the outer one, nor its policy.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (auto check = call.context.check_operation(); !check) return fail(std::move(check).error());
    const bool outer_intact = call.context.git_policy.executable == std::optional<std::string>("/opt/git") &&
                              call.context.remote() == nullptr;
    return json::Value(inner.find(R"("ok":true)") != std::string::npos && outer_intact);
}

TEST_F(CoreEntry, NestedRequestsLeaveTheOuterContextAsTheyFoundIt) {
    ReplacedHandler ping(core, CoreCommand::CorePing, &dispatch_inner_request);
    EXPECT_EQ(
        core.handle(
            R"({"id":"outer","operationId":"outer","command":"core.ping","gitExecution":{"executable":"/opt/git"}})"),
        R"({"id":"outer","ok":true,"data":true})");
    // And both registrations have ended.
    EXPECT_EQ(core.operations().registered_key_count(), 0u);
}

CoreResult<json::Value> answer_invalid_utf8(CommandCall&) { return json::Value(std::string("\xFF")); }

TEST_F(CoreEntry, AResponseThatCannotBeWrittenGetsTheFallback) {
    ReplacedHandler ping(core, CoreCommand::CorePing, &answer_invalid_utf8);
    EXPECT_EQ(core.handle(R"({"id":"keep-out","command":"core.ping"})"),
              R"({"id":null,"ok":false,"error":{"code":"unknown","message":"Could not encode core response"}})");
}

CoreResult<json::Value> throw_out_of_handler(CommandCall&) { throw std::runtime_error("broken invariant"); }

TEST_F(CoreEntry, AnInternalFaultNeverEscapesTheEntry) {
    ReplacedHandler ping(core, CoreCommand::CorePing, &throw_out_of_handler);
    EXPECT_EQ(core.handle(R"({"id":"x","command":"core.ping","timeoutMilliseconds":1000,"operationId":"thrown"})"),
              encoding_fallback_response());
    // The registration was undone on the way out.
    EXPECT_FALSE(core.cancel_operation("thrown"));
    EXPECT_EQ(core.operations().registered_key_count(), 0u);
}

}  // namespace
}  // namespace ombly

namespace ombly {
namespace {

TEST_F(CoreEntry, AskpassHelperWithoutAnEndpointPrintsNothingAndFails) {
    ::unsetenv("OMBLY_GIT_ASKPASS_ADDRESS");
    ::unsetenv("OMBLY_GIT_ASKPASS_TOKEN");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(run_askpass_helper("Password for 'https://example.com':"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace ombly

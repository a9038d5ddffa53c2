#include <gtest/gtest.h>

#include <string>

#include "codec/codec.h"
#include "debug/breakpoint_relocation.h"
#include "debug/debug_update.h"
#include "debug/stepping_filters.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly::debug {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

std::string events_of(std::vector<SequencedDebugEvent> events) {
    DebugUpdate update{.session_id = "d1", .state = DebugSessionState::Paused, .events = std::move(events)};
    std::string all = text(encode_debug_update(std::move(update)));
    const std::string head = R"({"sessionId":"d1","state":"paused","outboundFrames":[],"events":[)";
    EXPECT_EQ(all.substr(0, head.size()), head);
    return all.substr(head.size(), all.size() - head.size() - 2);
}

TEST(AnswersDebug, EmptyUpdateCarriesEmptyLists) {
    EXPECT_EQ(text(encode_debug_update({.session_id = "d1"})),
              R"({"sessionId":"d1","state":"idle","outboundFrames":[],"events":[]})");
    const std::string frame = "Content-Length: 2\r\n\r\n{}";
    EXPECT_EQ(text(encode_debug_update({.session_id = "d", .state = DebugSessionState::Failed, .outbound_frames = {frame}})),
              R"({"sessionId":"d","state":"failed","outboundFrames":["Content-Length: 2\r\n\r\n{}"],"events":[]})");
}

TEST(AnswersDebug, EventsStartWithSequenceThenType) {
    EXPECT_EQ(events_of({{4, event::Initialized{}}}), R"({"sequence":4,"type":"initialized"})");
    EXPECT_EQ(events_of({{1, event::StateChanged{DebugSessionState::Terminating}},
                         {2, event::Stopped{.reason = "breakpoint", .stop_generation = 3}},
                         {3, event::Continued{.thread_id = -1}},
                         {4, event::Terminated{}},
                         {5, event::Output{.output = "x\n"}},
                         {6, event::ChildSessionStopRequested{"c"}}}),
              R"({"sequence":1,"type":"stateChanged","state":"terminating"},)"
              R"({"sequence":2,"type":"stopped","reason":"breakpoint","threadId":null,"description":null,"stopGeneration":3},)"
              R"({"sequence":3,"type":"continued","threadId":-1},)"
              R"({"sequence":4,"type":"terminated","exitCode":null},)"
              R"({"sequence":5,"type":"output","category":null,"output":"x\n"},)"
              R"({"sequence":6,"type":"childSessionStopRequested","childSessionId":"c"})");
}

TEST(AnswersDebug, BreakpointPresenceRules) {
    EXPECT_EQ(events_of({{1, event::Breakpoint{{.id = 7, .verified = true}}}}),
              R"({"sequence":1,"type":"breakpoint","breakpoint":{"id":7,"verified":true,"message":null,)"
              R"("functionName":null,"dataId":null,"sourcePath":null,"line":null,"column":null}})");
    EXPECT_EQ(events_of({{1, event::Breakpoint{{.id = 7, .instruction_reference = "0x1", .requested_line = 9, .line = 10}}}}),
              R"({"sequence":1,"type":"breakpoint","breakpoint":{"id":7,"verified":false,"message":null,)"
              R"("functionName":null,"dataId":null,"instructionReference":"0x1","sourcePath":null,"requestedLine":9,)"
              R"("line":10,"column":null}})");
}

TEST(AnswersDebug, FailureCodesAndTerminalKinds) {
    EXPECT_EQ(events_of({{1, event::OperationFailed{"op", "next", OperationFailureCode::StaleReference, "m"}},
                         {2, event::OperationFailed{"op", "next", OperationFailureCode::AdapterRejected, "m"}}}),
              R"({"sequence":1,"type":"operationFailed","operationId":"op","command":"next","code":"staleReference","message":"m"},)"
              R"({"sequence":2,"type":"operationFailed","operationId":"op","command":"next","code":"adapterRejected","message":"m"})");
    RunInTerminalRequest request{.kind = TerminalKind::External, .cwd = "/w", .args = {"java", "-cp"},
                                 .environment = {{"A", "1"}, {"B", std::nullopt}}};
    EXPECT_EQ(events_of({{1, event::RunInTerminalRequested{"r1", request}}}),
              R"({"sequence":1,"type":"runInTerminalRequested","requestId":"r1","request":{"kind":"external","title":null,)"
              R"("cwd":"/w","args":["java","-cp"],"environment":[{"name":"A","value":"1"},{"name":"B","value":null}],)"
              R"("argsCanBeInterpretedByShell":false}})");
    StartDebuggingRequest child{.request = DebugRequestKind::Attach,
                                .configuration = *json::parse(R"({"z":1,"a":2})")};
    EXPECT_EQ(events_of({{1, event::StartDebuggingRequested{"r2", child}}}),
              R"({"sequence":1,"type":"startDebuggingRequested","requestId":"r2","request":{"request":"attach",)"
              R"("configuration":{"z":1,"a":2}}})");
}

TEST(AnswersDebug, CapabilitiesEventWritesAllFlagsAndFilters) {
    AdapterCapabilities capabilities{.supports_configuration_done = true,
                                     .supports_read_memory_request = true,
                                     .exception_breakpoint_filters = {{.filter = "caught", .label = "Caught",
                                                                       .is_default = true}}};
    std::string written = events_of({{1, event::Capabilities{capabilities}}});
    EXPECT_EQ(written.find(R"({"sequence":1,"type":"capabilities","capabilities":{"supportsConfigurationDone":true,)"), 0u);
    EXPECT_NE(written.find(R"("supportsReadMemoryRequest":true,"exceptionBreakpointFilters":[{"filter":"caught",)"
                           R"("label":"Caught","description":null,"default":true,"supportsCondition":false,)"
                           R"("conditionDescription":null}]}})"),
              std::string::npos);
    auto object = *json::parse(written);
    EXPECT_EQ(object.find("capabilities")->as_object().size(), 23u);
}

TEST(AnswersDebug, ProjectionsUseUpperCaseIdsAndSortCapabilities) {
    DebugProjection frames{.projection_version = 2, .session_id = "d1", .stop_generation = 5,
                           .projection = payload::StackTrace{
                               .thread_id = 1,
                               .frames = {{.id = "f1", .name = "main"},
                                          {.id = "f2", .name = "run", .source = source::Workspace{"/w/A.java", std::nullopt},
                                           .line = 3, .module_id = "m", .is_filtered = false}}}};
    EXPECT_EQ(events_of({{1, event::Projection{frames}}}),
              R"({"sequence":1,"type":"projection","projection":{"projectionVersion":2,"sessionID":"d1","stopGeneration":5,)"
              R"("projection":{"kind":"stackTrace","threadID":1,"frames":[{"id":"f1","name":"main"},)"
              R"({"id":"f2","name":"run","source":{"kind":"workspace","path":"/w/A.java","name":null},"line":3,)"
              R"("moduleID":"m","isFiltered":false}]}}})");
    DebugProjection scopes{.session_id = "d1",
                           .projection = payload::Scopes{.frame_id = "f1",
                                                         .scopes = {{.name = "Locals", .variables_reference = 9,
                                                                     .source = source::External{"g", "A.class"}}}}};
    EXPECT_EQ(events_of({{1, event::Projection{scopes}}}),
              R"({"sequence":1,"type":"projection","projection":{"projectionVersion":0,"sessionID":"d1","stopGeneration":0,)"
              R"("projection":{"kind":"scopes","frameID":"f1","scopes":[{"name":"Locals","variablesReference":9,)"
              R"("expensive":false,"source":{"kind":"external","grantID":"g","name":"A.class"}}]}}})");
    payload::Capabilities states{.revision = 1};
    states.capabilities["zeta"] = {.supported = true};
    states.capabilities["alpha"] = {.adapter = true};
    DebugProjection caps{.session_id = "d1", .projection = states};
    EXPECT_EQ(events_of({{1, event::Projection{caps}}}),
              R"({"sequence":1,"type":"projection","projection":{"projectionVersion":0,"sessionID":"d1","stopGeneration":0,)"
              R"("projection":{"kind":"capabilities","revision":1,"capabilities":{"alpha":{"adapter":true,"extension":false,)"
              R"("authorized":false,"supported":false},"zeta":{"adapter":false,"extension":false,"authorized":false,"supported":true}}}}})");
}

TEST(AnswersDebug, OperationResultsNestUnderResult) {
    DebugVariable variable{.name = "x", .value = "1", .variables_reference = -3};
    ExceptionDetails leaf{.message = "inner"};
    ExceptionDetails outer{.type_name = "E", .inner_exceptions = {ExceptionDetails{.inner_exceptions = {leaf}}}};
    EXPECT_EQ(events_of({{1, event::OperationCompleted{"op1", result::Evaluate{variable}}},
                         {2, event::OperationCompleted{"op2", result::Acknowledged{"continue"}}},
                         {3, event::OperationCompleted{"op3", result::ExceptionInfo{{.exception_id = "E", .break_mode = "always", .details = outer}}}}}),
              R"({"sequence":1,"type":"operationCompleted","operationId":"op1","result":{"kind":"evaluate","variable":)"
              R"({"name":"x","value":"1","type":null,"evaluateName":null,"variablesReference":-3,"namedVariables":0,"indexedVariables":0}}},)"
              R"({"sequence":2,"type":"operationCompleted","operationId":"op2","result":{"kind":"acknowledged","command":"continue"}},)"
              R"({"sequence":3,"type":"operationCompleted","operationId":"op3","result":{"kind":"exceptionInfo","exceptionInfo":)"
              R"({"exceptionId":"E","description":null,"breakMode":"always","details":{"message":null,"typeName":"E",)"
              R"("fullTypeName":null,"evaluateName":null,"stackTrace":null,"innerExceptions":[{"message":null,"typeName":null,)"
              R"("fullTypeName":null,"evaluateName":null,"stackTrace":null,"innerExceptions":[{"message":"inner","typeName":null,)"
              R"("fullTypeName":null,"evaluateName":null,"stackTrace":null,"innerExceptions":[]}]}]}}}})");
}

TEST(AnswersDebug, OperationResultVariantsWriteTheirKeys) {
    struct Case {
        DebugOperationResult result;
        const char* expected;
    };
    const Case cases[] = {
        {result::RedefineClasses{{"a.B"}}, R"({"kind":"redefineClasses","changedClasses":["a.B"]})"},
        {result::Threads{{{1, "main"}}}, R"({"kind":"threads","threads":[{"id":1,"name":"main"}]})"},
        {result::StackTrace{{{.id = 1, .name = "f", .line = 1, .column = 1}}},
         R"({"kind":"stackTrace","stackFrames":[{"id":1,"name":"f","sourcePath":null,"line":1,"column":1,"isFiltered":false}]})"},
        {result::StackTrace{{{.id = 1, .name = "f", .source_path = "/a", .source_reference = 4,
                              .instruction_pointer_reference = "ip"}}},
         R"({"kind":"stackTrace","stackFrames":[{"id":1,"name":"f","sourcePath":"/a","sourceReference":4,)"
         R"("instructionPointerReference":"ip","line":0,"column":0,"isFiltered":false}]})"},
        {result::Scopes{{{.name = "L", .variables_reference = 2}}},
         R"({"kind":"scopes","scopes":[{"name":"L","variablesReference":2,"expensive":false,"namedVariables":0,"indexedVariables":0}]})"},
        {result::DataBreakpointInfo{.description = "d", .access_types = {"read"}},
         R"({"kind":"dataBreakpointInfo","dataId":null,"description":"d","accessTypes":["read"],"canPersist":false})"},
        {result::StepInTargets{{{.id = 1, .label = "l", .line = 2}}},
         R"({"kind":"stepInTargets","targets":[{"id":1,"label":"l","line":2,"column":null,"endLine":null,"endColumn":null}]})"},
        {result::GotoTargets{{{.id = 1, .label = "l", .line = 2}}},
         R"({"kind":"gotoTargets","targets":[{"id":1,"label":"l","line":2,"column":null,"endLine":null,"endColumn":null,)"
         R"("instructionPointerReference":null}]})"},
        {result::Completions{{{.label = "a", .text = "a", .start = 0}}},
         R"({"kind":"completions","items":[{"label":"a","text":"a","detail":null,"kind":null,"start":0,"length":null}]})"},
        {result::Disassemble{{{.address = "0x0", .instruction = "nop"}}},
         R"({"kind":"disassemble","instructions":[{"address":"0x0","instructionBytes":null,"instruction":"nop",)"
         R"("symbol":null,"sourcePath":null,"line":null}]})"},
        {result::ReadMemory{"0x10", 18446744073709551615ull, "AAE="},
         R"({"kind":"readMemory","address":"0x10","unreadableBytes":18446744073709551615,"dataBase64":"AAE="})"},
        {result::Variables{}, R"({"kind":"variables","variables":[]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(codec::encode(c.result)), c.expected);
}

TEST(AnswersDebug, RelocationAndSteppingFilters) {
    EXPECT_EQ(text(encode_debug_breakpoint_relocation({})), R"({"breakpoints":[],"originalIndices":[]})");
    BreakpointRelocation moved{.breakpoints = {{.line = 12}, {.line = 3, .column = 2, .enabled = false, .condition = "x>1",
                                                 .hit_condition = "3", .log_message = "{x}"}},
                               .original_indices = {1, 0}};
    EXPECT_EQ(text(encode_debug_breakpoint_relocation(moved)),
              R"({"breakpoints":[{"line":12,"column":null,"enabled":true,"condition":null,"hitCondition":null,"logMessage":null},)"
              R"({"line":3,"column":2,"enabled":false,"condition":"x>1","hitCondition":"3","logMessage":"{x}"}],"originalIndices":[1,0]})");
    EXPECT_EQ(text(encode_debug_stepping_filters({.class_name_filters = {"java.*"}, .skip_constructors = true})),
              R"({"classNameFilters":["java.*"],"skipSynthetics":false,"skipStaticInitializers":false,)"
              R"("skipConstructors":true,"hideFilteredStackFrames":false})");
    auto decoded = codec::decode<DebugSteppingFilters>(*json::parse(R"({"skipSynthetics":true})"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, (DebugSteppingFilters{.skip_synthetics = true}));
}

}  // namespace
}  // namespace ombly::debug

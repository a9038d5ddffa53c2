// Arguments records: how a record decodes (channels, optional nulls, first failing key) and how
// the surface hands it to the body that declared it.
#include <gtest/gtest.h>

#include "json/reader.h"
#include "recording_application.h"
#include "shell/command_arguments.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {
namespace {

gui::Invocation invocation(std::string command, const std::string& args_json) {
    gui::Invocation out;
    out.command = std::move(command);
    out.args = *json::parse(args_json);
    out.caller = gui::Caller{"main", "main", "ombly://localhost/index.html", true, true};
    return out;
}

TEST(UiArgumentsRecord, DecodesChannelsOptionalNullsAndAnyJsonValue) {
    std::string sent_to;
    auto call = invocation("platform_invoke", R"({"command":"git_status","args":null,"gitEvents":{"__omblyChannel":"3"},)"
                                              R"("agentEvents":{"__omblyChannel":"4"},"gitExecution":null,"extra":1})");
    call.channel_sender = [&](const std::string& id, std::string) { sent_to = id; };
    auto decoded = decode_ui_arguments<PlatformInvokeArgs>("platform_invoke", call);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->command, "git_status");
    EXPECT_TRUE(decoded->args.is_null());
    EXPECT_FALSE(decoded->git_execution.has_value());
    decoded->agent_events.send("{}");
    EXPECT_EQ(sent_to, "4");
}

TEST(UiArgumentsRecord, TheFirstFailingKeyInTableOrderGivesTheText) {
    struct Case {
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {R"({"args":{},"gitEvents":7})",
         "invalid args `command` for command `platform_invoke`: command platform_invoke missing required key command"},
        {R"({"command":"c","args":{},"gitEvents":7})",
         "invalid args `gitEvents` for command `platform_invoke`: invalid type: integer `7`, expected a channel"},
        {R"({"command":"c","args":{},"gitEvents":{"__omblyChannel":"1"}})",
         "invalid args `agentEvents` for command `platform_invoke`: command platform_invoke missing required key "
         "agentEvents"},
        {R"({"command":"c","gitEvents":{"__omblyChannel":"1"},"agentEvents":{"__omblyChannel":"2"}})",
         "invalid args `args` for command `platform_invoke`: command platform_invoke missing required key args"},
    };
    for (const Case& c : cases) {
        auto decoded = decode_ui_arguments<PlatformInvokeArgs>("platform_invoke", invocation("platform_invoke", c.args));
        ASSERT_FALSE(decoded) << c.args;
        EXPECT_EQ(decoded.error(), c.error);
    }
    // A structure may be anything but null.
    auto structure = decode_ui_arguments<TitleContextArgs>("update_window_title_context",
                                                           invocation("update_window_title_context", R"({"context":null})"));
    ASSERT_FALSE(structure);
    EXPECT_EQ(structure.error(),
              "invalid args `context` for command `update_window_title_context`: invalid type: unit value, expected a "
              "structure");
}

TEST(UiArgumentsRecord, EveryRowThatNamesARecordDecodesThroughTheTable) {
    // Each row's decoder is its own record's: a call with no arguments fails on the row's first
    // required key, or decodes when the record has none.
    int named = 0;
    for (const UiCommand& row : ui_commands()) {
        if (!row.decode) continue;
        ++named;
        auto decoded = decode_arguments(row, invocation(std::string(row.name), "{}"));
        if (decoded) {
            EXPECT_TRUE(decoded->record.has_value()) << row.name;
        } else {
            EXPECT_EQ(decoded.error().rfind("invalid args `", 0), 0u) << decoded.error();
            EXPECT_NE(decoded.error().find("for command `" + std::string(row.name) + "`: command " +
                                           std::string(row.name) + " missing required key "),
                      std::string::npos)
                << decoded.error();
        }
    }
    EXPECT_EQ(named, 119);
}

class UiSurfaceRecords : public ::testing::Test {
protected:
    std::pair<bool, std::string> call(const std::string& command, const std::string& args_json) {
        std::pair<bool, std::string> answer;
        auto call = invocation(command, args_json);
        call.responder = gui::Responder([&](bool ok, std::string json) { answer = {ok, std::move(json)}; });
        EXPECT_TRUE(surface_.handle(call));
        return answer;
    }

    testing::RecordingApplication app_;
    ShellContext shell_{app_, {}, "test", {}};
    UiCommandSurface surface_{shell_};
};

TEST_F(UiSurfaceRecords, TheBodyReceivesItsRecordAndABodyOfAnotherShapeNeverRuns) {
    static std::string seen;
    surface_.add_body("core_cancel", +[](CommandCall& call, const OperationIdArgs& args) {
        seen = args.operation_id;
        call.resolve_null();
    });
    EXPECT_EQ(call("core_cancel", R"({"operationId":"op-1"})"), std::make_pair(true, std::string("null")));
    EXPECT_EQ(seen, "op-1");

    seen.clear();
    surface_.add_body("core_cancel", +[](CommandCall& call, const PathArgs&) {
        seen = "ran";
        call.resolve_null();
    });
    auto refused = call("core_cancel", R"({"operationId":"op-1"})");
    EXPECT_FALSE(refused.first);
    EXPECT_EQ(refused.second, R"("the arguments of core_cancel do not fit its body")");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace ombly::desktop

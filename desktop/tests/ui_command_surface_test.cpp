// Admission and argument decoding of UI command invocations.
#include <gtest/gtest.h>

#include "json/reader.h"
#include "shell/arguments.h"
#include "shell/command_arguments.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {
namespace {

gui::Invocation invocation(std::string command, std::string args_json, std::string label = "main",
                           bool app_origin = true) {
    gui::Invocation out;
    out.command = std::move(command);
    out.args = *json::parse(args_json);
    out.caller = gui::Caller{label, label, app_origin ? "ombly://localhost/index.html" : "https://x.example/", app_origin,
                             true};
    return out;
}

TEST(UiCommandAdmission, PluginPagesAndForeignOriginsAreRefused) {
    struct Case {
        const char* command;
        const char* label;
        bool app_origin;
        const char* refusal;  // null: admitted
    };
    const Case cases[] = {
        {"core_execute", "plugin-web-anything", false, "command core_execute is not available to plugin pages"},
        {"core_execute", "plugin-web-x", true, "command core_execute is not available to plugin pages"},
        {"no_such_name", "plugin-web-x", false, "command no_such_name is not available to plugin pages"},
        // Not a plugin page by the guard's rule, yet no workbench window either.
        {"core_execute", "plugin-web", true, "Command core_execute not allowed by ACL"},
        {"core_execute", "main", true, nullptr},
        {"core_execute", "workspace-4", true, nullptr},
        {"core_execute", "main", false, "Command core_execute not allowed by ACL"},
        {"core_execute", "settings", true, "Command core_execute not allowed by ACL"},
    };
    for (const Case& c : cases) {
        auto refusal = admission_refusal(invocation(c.command, "{}", c.label, c.app_origin));
        if (c.refusal)
            EXPECT_EQ(refusal.value_or("(admitted)"), c.refusal) << c.command << " from " << c.label;
        else
            EXPECT_FALSE(refusal) << c.command << " from " << c.label << ": " << *refusal;
    }
}

TEST(UiCommandAdmission, AWindowLabelInTheArgumentsMustNameTheCaller) {
    EXPECT_FALSE(admission_refusal(invocation("run_write_stdin", R"({"windowLabel":"main"})")));
    EXPECT_TRUE(admission_refusal(invocation("run_write_stdin", R"({"windowLabel":"workspace-2"})")));
    EXPECT_TRUE(admission_refusal(invocation("run_start_process", R"({"args":{"windowLabel":"workspace-2"}})")));
    EXPECT_FALSE(admission_refusal(invocation("run_start_process", R"({"args":{"windowLabel":"main"}})")));
}

TEST(UiCommandArguments, DecodeInTableOrderWithTheFrameworkTexts) {
    struct Case {
        const char* command;
        const char* args;
        const char* error;  // null: decodes
    };
    const Case cases[] = {
        {"move_file", R"({"sourcePath":"/a"})",
         "invalid args `targetPath` for command `move_file`: command move_file missing required key targetPath"},
        {"move_file", R"({"sourcePath":"/a","targetPath":"/b","extra":1})", nullptr},
        {"read_local_file_bounded", R"({"path":"/a","maxBytes":0})", nullptr},
        {"read_local_file_bounded", R"({"path":"/a","maxBytes":-1})",
         "invalid args `maxBytes` for command `read_local_file_bounded`: "},
        {"read_local_file_bounded", R"({"path":"/a","maxBytes":1.5})",
         "invalid args `maxBytes` for command `read_local_file_bounded`: "},
        {"install_extension_from_url", R"({"extensionId":"a","url":"u","checksum":"c","size":-1})", nullptr},
        {"install_extension_from_url", R"({"extensionId":"a","url":"u","checksum":"c","size":"10"})",
         "invalid args `size` for command `install_extension_from_url`: "},
        {"read_extension_entrypoint", R"({"entry":5})",
         "invalid args `extensionId` for command `read_extension_entrypoint`: command read_extension_entrypoint "
         "missing required key extensionId"},
        {"set_native_window_appearance", R"({"themeType":"dark","backgroundColor":null})", nullptr},
        {"run_list_owned_processes", R"({})", nullptr},
        {"set_log_directory", R"({"parentPath":null})", nullptr},
        {"create_app_window", R"({"request":null})", nullptr},
        {"claim_project_window", R"({"path":"/p","workspaceId":"w","activate":"yes"})",
         "invalid args `activate` for command `claim_project_window`: "},
        {"declarative_plugins_run_plan",
         R"({"pluginId":"p","languageId":"l","relativeFilePath":"f","userArguments":["a",1]})",
         "invalid args `userArguments` for command `declarative_plugins_run_plan`: "},
        {"agent_send", R"({"connectionId":"c","command":null})", nullptr},
        {"agent_send", R"({"connectionId":"c"})",
         "invalid args `command` for command `agent_send`: command agent_send missing required key command"},
        {"create_terminal", R"({"config":{},"onEvent":{"__omblyChannel":"7"},"windowLabel":"main","frontendSessionId":"s"})",
         nullptr},
        {"create_terminal", R"({"config":{},"onEvent":7,"windowLabel":"main","frontendSessionId":"s"})",
         "invalid args `onEvent` for command `create_terminal`: "},
    };
    for (const Case& c : cases) {
        const UiCommand* definition = find_ui_command(c.command);
        ASSERT_NE(definition, nullptr) << c.command;
        auto decoded = decode_arguments(*definition, invocation(c.command, c.args));
        if (c.error == nullptr) {
            EXPECT_TRUE(decoded) << c.command << " " << c.args << ": " << decoded.error();
        } else {
            ASSERT_FALSE(decoded) << c.command << " " << c.args;
            EXPECT_EQ(decoded.error().rfind(c.error, 0), 0u) << decoded.error();
        }
    }
}

TEST(UiCommandArguments, NamesMatchExactly) {
    EXPECT_NE(find_ui_command("maven_write_user_local_repository"), nullptr);
    EXPECT_NE(find_ui_command("declarative_plugins_lifecycle_ack"), find_ui_command("declarative_plugins_store_setting"));
    EXPECT_EQ(find_ui_command("Core_execute"), nullptr);
    EXPECT_EQ(find_ui_command("core_execute "), nullptr);
    EXPECT_EQ(find_ui_command("core_exec"), nullptr);
}

TEST(UiCommandArguments, ChannelsReachTheCallingPage) {
    std::string sent_to, sent;
    auto call = invocation("create_terminal",
                           R"({"config":{},"onEvent":{"__omblyChannel":"7"},"windowLabel":"main","frontendSessionId":"s"})");
    call.channel_sender = [&](const std::string& id, std::string message) {
        sent_to = id;
        sent = std::move(message);
    };
    auto decoded = decode_arguments(*find_ui_command("create_terminal"), call);
    ASSERT_TRUE(decoded);
    std::any_cast<const CreateTerminalArgs&>(decoded->record).on_event.send(R"({"event":"closed"})");
    EXPECT_EQ(sent_to, "7");
    EXPECT_EQ(sent, R"({"event":"closed"})");
}

TEST(Responder, AnswersOnce) {
    int answers = 0;
    std::string last;
    gui::Responder responder([&](bool, std::string text) {
        ++answers;
        last = std::move(text);
    });
    gui::Responder copy = responder;
    copy.reject_message("first \"quoted\"");
    responder.resolve("null");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last, R"("first \"quoted\"")");
}

}  // namespace
}  // namespace ombly::desktop

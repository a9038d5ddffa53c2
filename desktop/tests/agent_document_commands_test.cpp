// The agent document commands as the UI sees them: arguments decoded by the command table,
// results and error objects in their JSON forms.
#include "document/agent_document_commands.h"

#include <gtest/gtest.h>

#include "document_file/document_identity.h"
#include "json/reader.h"
#include "json/writer.h"
#include "logging_test_support.h"
#include "shell/arguments.h"
#include "shell/ui_command_surface.h"
#include "recording_application.h"

namespace ombly::desktop {
namespace {

using logging::testing::read_file;
using logging::testing::ScratchFolder;
using logging::testing::write_file;

namespace fs = std::filesystem;

Result<DecodedArgs, std::string> decode(const std::string& command, const std::string& args_json) {
    gui::Invocation invocation;
    invocation.command = command;
    invocation.args = *json::parse(args_json);
    return decode_arguments(*find_ui_command(command), invocation);
}

json::Value object(std::initializer_list<std::pair<std::string, json::Value>> members) {
    json::Object out;
    for (const auto& [key, value] : members) out.append_new(key, value);
    return json::Value(std::move(out));
}

std::string text_of(const json::Value& value) { return json::write(value).value(); }

// The answer as the UI receives it: "ok " and the result, or "rejected " and the failure.
template <typename Args>
std::string answer_of(AgentDocumentAnswer (*work)(const Args&), const std::string& command, json::Value args) {
    auto decoded = decode(command, text_of(args));
    if (!decoded) return "undecodable " + decoded.error();
    auto answer = work(std::any_cast<const Args&>(decoded->record));
    return answer ? "ok " + text_of(*answer) : "rejected " + text_of(answer.error());
}

std::string error_object(const std::string& code, const std::string& message, const std::string& details) {
    return "rejected " + text_of(object({{"code", json::Value(code)}, {"message", json::Value(message)},
                                         {"details", json::Value(details)}}));
}

const std::string kOutside = error_object("DOCUMENT_PERMISSION_DENIED", "Check file permissions and retry.",
                                          "Agent edit is outside the workspace");

TEST(AgentDocumentCommands, ArgumentsDecodeByTheCommandTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"trash_agent_document", R"({"workspace":"/w","path":"a"})"},
        {"trash_agent_document", R"({"workspace":"/w","path":"a","expectedIdentity":null})"},
        {"resolve_agent_document_path", R"({"workspace":"/w","path":7})"},
        {"save_agent_document", R"({"workspace":"/w","path":"a"})"},
    };
    const std::string expected[] = {
        "invalid args `expectedIdentity` for command `trash_agent_document`: command trash_agent_document missing "
        "required key expectedIdentity",
        "invalid args `expectedIdentity` for command `trash_agent_document`: invalid type: unit value, expected a string",
        "invalid args `path` for command `resolve_agent_document_path`: invalid type: integer `7`, expected a string",
        "invalid args `content` for command `save_agent_document`: command save_agent_document missing required key "
        "content",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto decoded = decode(cases[i].first, cases[i].second);
        ASSERT_FALSE(decoded) << cases[i].second;
        EXPECT_EQ(decoded.error(), expected[i]);
    }
    auto optional_nulls = decode("save_agent_document", R"({"workspace":"/w","path":"a","content":"x",
        "expectedContent":null,"encoding":null,"expectedIdentity":null})");
    ASSERT_TRUE(optional_nulls) << optional_nulls.error();
    const auto& request = std::any_cast<const project::AgentSaveRequest&>(optional_nulls->record);
    EXPECT_FALSE(request.encoding);
    EXPECT_FALSE(request.expected_content);
    EXPECT_FALSE(request.expected_identity);
}

class AgentCommandWorkspace : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::canonical(scratch.path()).string();
        fs::create_directory(scratch.path() / "src");
        write_file(scratch.path() / "src" / "a.txt", "theirs");
    }
    json::Value args(std::initializer_list<std::pair<std::string, json::Value>> more) {
        json::Value out = object({{"workspace", json::Value(root)}});
        for (const auto& [key, value] : more) out.as_object().append_new(key, value);
        return out;
    }

    ScratchFolder scratch;
    std::string root;
};

TEST_F(AgentCommandWorkspace, ResolveAnswersTheCanonicalPathOrAnErrorObject) {
    EXPECT_EQ(answer_of(&resolve_agent_document_path_work, "resolve_agent_document_path",
                        args({{"path", json::Value("src/./a.txt")}})),
              "ok " + text_of(json::Value(root + "/src/a.txt")));
    EXPECT_EQ(answer_of(&resolve_agent_document_path_work, "resolve_agent_document_path",
                        args({{"path", json::Value("../a.txt")}})),
              kOutside);
    EXPECT_EQ(answer_of(&resolve_agent_document_path_work, "resolve_agent_document_path",
                        args({{"path", json::Value("src/..")}})),
              error_object("DOCUMENT_IO_FAILED", "The file could not be accessed. Check its location and retry.",
                           "Missing document name"));
}

TEST_F(AgentCommandWorkspace, APathThatIsNotTextIsRejectedWithAPlainMessage) {
    fs::create_directory(scratch.path() / "\xFF");
    fs::create_directory_symlink("\xFF", scratch.path() / "bytes");
    EXPECT_EQ(answer_of(&resolve_agent_document_path_work, "resolve_agent_document_path",
                        args({{"path", json::Value("bytes/a.txt")}})),
              "rejected \"path contains invalid UTF-8 characters\"");
}

TEST_F(AgentCommandWorkspace, SaveAnswersSavedOrConflict) {
    EXPECT_EQ(answer_of(&save_agent_document_work, "save_agent_document",
                        args({{"path", json::Value("src/a.txt")}, {"content", json::Value("mine")},
                              {"expectedContent", json::Value("what the agent read")}})),
              "ok " + text_of(object({{"status", json::Value("conflict")}, {"content", json::Value("theirs")},
                                      {"identity", json::Value(project::document_identity("theirs"))}})));
    EXPECT_EQ(answer_of(&save_agent_document_work, "save_agent_document",
                        args({{"path", json::Value("src/a.txt")}, {"content", json::Value("mine")},
                              {"encoding", json::Value("utf-16le")},
                              {"expectedIdentity", json::Value(project::document_identity("theirs"))},
                              {"expectedContent", json::Value("theirs")}})),
              "ok " + text_of(object({{"status", json::Value("saved")},
                                      {"identity", json::Value(project::document_identity(std::string("m\0i\0n\0e\0", 8)))}})));
    EXPECT_EQ(read_file(scratch.path() / "src" / "a.txt"), std::string("m\0i\0n\0e\0", 8));
    EXPECT_EQ(answer_of(&save_agent_document_work, "save_agent_document",
                        args({{"path", json::Value("/elsewhere.txt")}, {"content", json::Value("x")}})),
              kOutside);
}

TEST_F(AgentCommandWorkspace, TrashRefusesAChangedDocumentAndLeavesIt) {
    EXPECT_EQ(answer_of(&trash_agent_document_work, "trash_agent_document",
                        args({{"path", json::Value("src/a.txt")},
                              {"expectedIdentity", json::Value(project::document_identity("what the agent saw"))}})),
              error_object("DOCUMENT_IO_FAILED", "The file could not be accessed. Check its location and retry.",
                           "Agent edit changed on disk"));
    EXPECT_EQ(answer_of(&trash_agent_document_work, "trash_agent_document",
                        args({{"path", json::Value("src")},
                              {"expectedIdentity", json::Value(project::document_identity("theirs"))}})),
              error_object("DOCUMENT_UNSUPPORTED", "Open a regular local file instead of a link.",
                           "Document must be a regular file, not a symbolic link"));
    EXPECT_EQ(read_file(scratch.path() / "src" / "a.txt"), "theirs");
}

// The commands as the surface runs them: when the pool task ends without an answer, each one
// rejects the call with the worker-failure object, and nothing on disk has changed.
TEST_F(AgentCommandWorkspace, APoolTaskWithoutAnAnswerIsAWorkerFailure) {
    testing::RecordingApplication app;
    app.fail_blocking = "task panicked: worker lost";
    ShellContext shell{app, {}, "test", {}};
    UiCommandSurface surface(shell);
    add_agent_document_commands(surface);
    const json::Value calls[] = {
        args({{"path", json::Value("src/a.txt")}}),
        args({{"path", json::Value("src/a.txt")}, {"content", json::Value("mine")},
              {"expectedContent", json::Value("theirs")}}),
        args({{"path", json::Value("src/a.txt")}, {"expectedIdentity", json::Value(project::document_identity("theirs"))}}),
    };
    const char* commands[] = {"resolve_agent_document_path", "save_agent_document", "trash_agent_document"};
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        std::optional<std::pair<bool, std::string>> answer;
        gui::Invocation invocation;
        invocation.command = commands[i];
        invocation.args = calls[i];
        invocation.caller = gui::Caller{"main", "main", "ombly://localhost/index.html", true, true};
        invocation.responder = gui::Responder([&](bool ok, std::string json) { answer.emplace(ok, std::move(json)); });
        ASSERT_TRUE(surface.handle(invocation)) << commands[i];
        ASSERT_TRUE(answer) << commands[i];
        EXPECT_EQ("rejected " + answer->second,
                  error_object("DOCUMENT_WORKER_FAILED", "The file operation did not complete. Retry the operation.",
                               "task panicked: worker lost"))
            << commands[i];
        EXPECT_FALSE(answer->first);
    }
    EXPECT_EQ(app.blocking_jobs, 3);
    EXPECT_EQ(read_file(scratch.path() / "src" / "a.txt"), "theirs");
}

}  // namespace
}  // namespace ombly::desktop

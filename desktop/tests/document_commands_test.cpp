// The four document commands as the UI calls them: arguments decoded by the bridge, the body
// on the blocking pool, results in their JSON forms and failures as the error object.
#include "document/document_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "document_file/document_identity.h"
#include "json/reader.h"
#include "json/writer.h"
#include "recording_application.h"

namespace ombly::desktop {
namespace {

namespace fs = std::filesystem;

struct Answer {
    bool ok = false;
    std::string json;
};

bool operator==(const Answer& a, const Answer& b) { return a.ok == b.ok && a.json == b.json; }

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << (answer.ok ? "resolved " : "rejected ") << answer.json;
}

std::string quoted(const std::string& text) { return json::write(json::Value(text)).value(); }

Answer error_object(const std::string& code, const std::string& message, const std::string& details) {
    return {false, R"({"code":")" + code + R"(","message":")" + message + R"(","details":)" + quoted(details) + "}"};
}

const std::string kIoFailed = "The file could not be accessed. Check its location and retry.";

class DocumentCommands : public ::testing::Test {
protected:
    DocumentCommands() {
        std::string pattern = (fs::temp_directory_path() / "ombly-document-commands-XXXXXX").string();
        root_ = fs::canonical(::mkdtemp(pattern.data())).string();
        add_document_commands(surface_);
    }
    ~DocumentCommands() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    Answer call(const std::string& command, json::Object args) {
        Answer answer;
        gui::Invocation invocation;
        invocation.command = command;
        invocation.args = json::Value(std::move(args));
        invocation.caller = gui::Caller{"main", "main", "ombly://localhost/index.html", true, true};
        invocation.responder = gui::Responder([&](bool ok, std::string json) { answer = {ok, std::move(json)}; });
        EXPECT_TRUE(surface_.handle(invocation));
        return answer;
    }

    static json::Object args(std::initializer_list<std::pair<std::string, json::Value>> members) {
        json::Object out;
        for (const auto& [key, value] : members) out.append_new(key, value);
        return out;
    }

    std::string root_;
    testing::RecordingApplication app_;
    ShellContext shell_{app_, {}, "test", {}};
    UiCommandSurface surface_{shell_};
};

TEST_F(DocumentCommands, ArgumentsThatDoNotDecodeNeverReachTheBody) {
    const std::pair<std::string, json::Object> cases[] = {
        {"read_document_file", args({})},
        {"read_document_file_details", args({{"path", json::Value(7)}})},
        {"read_document_file_change", args({{"path", json::Value("/a")}, {"knownIdentity", json::Value(true)}})},
        {"save_document_file", args({{"path", json::Value("/a")}})},
        {"save_document_file", args({{"path", json::Value("/a")}, {"content", json::Value()}})},
    };
    const std::string expected[] = {
        "invalid args `path` for command `read_document_file`: command read_document_file missing required key path",
        "invalid args `path` for command `read_document_file_details`: invalid type: integer `7`, expected a string",
        "invalid args `knownIdentity` for command `read_document_file_change`: invalid type: boolean `true`, expected "
        "a string",
        "invalid args `content` for command `save_document_file`: command save_document_file missing required key "
        "content",
        "invalid args `content` for command `save_document_file`: invalid type: unit value, expected a string",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(call(cases[i].first, cases[i].second), (Answer{false, quoted(expected[i])})) << i;
    }
    EXPECT_EQ(app_.blocking_jobs, 0);
}

TEST_F(DocumentCommands, ReadingAnswersTheContentOrNullForAMissingFile) {
    const std::string path = file("a.txt", "caf\xC3\xA9");
    EXPECT_EQ(call("read_document_file", args({{"path", json::Value(path)}})), (Answer{true, quoted("caf\xC3\xA9")}));
    EXPECT_EQ(call("read_document_file", args({{"path", json::Value(root_ + "/absent.txt")}})), (Answer{true, "null"}));
}

TEST_F(DocumentCommands, DetailsNameTheEncodingByItsLabel) {
    const std::string path = file("a.txt", "caf\xE9");
    const std::string identity = project::document_identity("caf\xE9");
    EXPECT_EQ(call("read_document_file_details", args({{"path", json::Value(path)}, {"encoding", json::Value("Latin1")}})),
              (Answer{true, R"({"content":)" + quoted("caf\xC3\xA9") + R"(,"encoding":"Windows-1252","identity":")" +
                                identity + R"("})"}));
}

TEST_F(DocumentCommands, AnUnknownEncodingFailsOnlyForAFileThatExists) {
    const std::string path = file("a.txt", "text");
    EXPECT_EQ(call("read_document_file_details", args({{"path", json::Value(path)}, {"encoding", json::Value("utf_8")}})),
              error_object("DOCUMENT_IO_FAILED", kIoFailed, "Unsupported document encoding"));
    EXPECT_EQ(call("read_document_file_details",
                   args({{"path", json::Value(root_ + "/absent.txt")}, {"encoding", json::Value("utf_8")}})),
              (Answer{true, "null"}));
}

TEST_F(DocumentCommands, PollingWithTheIdentityReadAnswersUnchangedAlone) {
    const std::string path = file("a.txt", "text");
    const std::string identity = project::document_identity("text");
    EXPECT_EQ(call("read_document_file_change",
                   args({{"path", json::Value(path)}, {"encoding", json::Value()}, {"knownIdentity", json::Value(identity)}})),
              (Answer{true, R"({"status":"unchanged"})"}));
    file("a.txt", "new");
    EXPECT_EQ(call("read_document_file_change", args({{"path", json::Value(path)}, {"knownIdentity", json::Value(identity)}})),
              (Answer{true, R"({"status":"changed","document":{"content":"new","encoding":"UTF-8","identity":")" +
                                project::document_identity("new") + R"("}})"}));
    EXPECT_EQ(call("read_document_file_change", args({{"path", json::Value(root_ + "/absent.txt")}})),
              (Answer{true, R"({"status":"missing"})"}));
}

TEST_F(DocumentCommands, RefusalsBecomeTheErrorObjectOfTheirKind) {
    fs::create_directory(root_ + "/folder");
    const std::string big = file("big.txt", std::string(40'000'000, 'a'));
    EXPECT_EQ(call("read_document_file", args({{"path", json::Value(root_ + "/folder")}})),
              error_object("DOCUMENT_UNSUPPORTED", "Open a regular local file instead of a link.",
                           "Document must be a regular file, not a symbolic link"));
    EXPECT_EQ(call("read_document_file_details", args({{"path", json::Value(big)}})),
              error_object("DOCUMENT_INVALID_TEXT",
                           "Open a supported text encoding and keep the file no larger than 32 MB.",
                           "Document exceeds the 32 MB editing limit"));
}

TEST_F(DocumentCommands, SaveAnswersSavedThenConflict) {
    const std::string path = file("a.txt", "old");
    const json::Object save = args({{"path", json::Value(path)}, {"content", json::Value("new")},
                                    {"expectedContent", json::Value("old")}, {"encoding", json::Value()},
                                    {"expectedEncoding", json::Value()}, {"expectedIdentity", json::Value()}});
    EXPECT_EQ(call("save_document_file", save),
              (Answer{true, R"({"status":"saved","identity":")" + project::document_identity("new") + R"("})"}));
    EXPECT_EQ(call("save_document_file", save),
              (Answer{true, R"({"status":"conflict","content":"new","identity":")" + project::document_identity("new") +
                                R"("})"}));
    EXPECT_EQ(call("save_document_file", args({{"path", json::Value("relative.txt")}, {"content", json::Value("x")}})),
              error_object("DOCUMENT_IO_FAILED", kIoFailed, "Invalid document path or size"));
}

TEST_F(DocumentCommands, AWorkerThatEndsWithoutAResultIsReported) {
    app_.fail_blocking = "task panicked";
    const std::string path = file("a.txt", "text");
    EXPECT_EQ(call("read_document_file", args({{"path", json::Value(path)}})),
              error_object("DOCUMENT_WORKER_FAILED", "The file operation did not complete. Retry the operation.",
                           "task panicked"));
}

}  // namespace
}  // namespace ombly::desktop

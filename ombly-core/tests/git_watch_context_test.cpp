// "git.watchContext" through the core entry, with a script standing in for Git so that each
// of the three queries can answer, fail or hang as a case needs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "core_fixture.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/core_entry.h"

namespace ombly {
namespace {

using namespace git_test;
using namespace std::chrono_literals;

// What the stand-in prints for each query: a shell command run in place of that query.
struct Answers {
    std::string toplevel;
    std::string git_dir;
    std::string common_dir;
};

class GitWatchContextCommand : public ::testing::Test {
protected:
    testing_support::TestCore test;
    TempDir dir;
    std::string base = fs::canonical(dir.path()).string();
    std::string root = base + "/app";
    std::string log = base + "/queries.log";

    std::string file = base + "/notes.txt";

    void SetUp() override {
        fs::create_directories(root + "/.git");
        std::ofstream(file) << "not a folder\n";
    }

    // Logs each query's arguments, then answers it.
    std::string stand_in(const Answers& answers) {
        return fake_git(dir, "echo \"$*\" >> '" + log + "'\ncase \"$*\" in\n  *--show-toplevel*) " + answers.toplevel +
                                 " ;;\n  *--absolute-git-dir*) " + answers.git_dir + " ;;\n  *) " + answers.common_dir +
                                 " ;;\nesac");
    }

    json::Value request(const std::string& git, const std::string& folder, std::uint64_t timeout = 30000) {
        json::Object execution;
        execution.append_new("executable", json::Value(git));
        json::Object payload;
        payload.append_new("root", json::Value(folder));
        json::Object envelope;
        envelope.append_new("id", json::Value("w"));
        envelope.append_new("command", json::Value("git.watchContext"));
        envelope.append_new("timeoutMilliseconds", json::Value(timeout));
        envelope.append_new("gitExecution", json::Value(std::move(execution)));
        envelope.append_new("payload", json::Value(std::move(payload)));
        auto reply = json::parse(test.core.handle(json::write(json::Value(std::move(envelope))).value()));
        EXPECT_TRUE(reply);
        return reply ? std::move(*reply) : json::Value();
    }

    std::string queries() const {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

std::string compact(const json::Value& value) { return json::write(value).value(); }

std::string printing(const std::string& text) { return "printf '%s\\r\\n\\n' '" + text + "'"; }

TEST_F(GitWatchContextCommand, AnswersTheThreeFoldersCanonicalAndInOrder) {
    fs::create_directory_symlink(root, base + "/link");
    const json::Value reply = request(stand_in({printing(base + "/link"), printing(root + "/./.git"),
                                                printing(base + "/link/.git")}),
                                      root);
    EXPECT_EQ(compact(reply), R"({"id":"w","ok":true,"data":{"repositoryRoot":")" + root + R"(","gitDirectory":")" +
                                  root + R"(/.git","gitCommonDirectory":")" + root + R"(/.git"}})");
    EXPECT_EQ(queries(), "rev-parse --show-toplevel\nrev-parse --absolute-git-dir\n"
                         "rev-parse --path-format=absolute --git-common-dir\n");
}

TEST_F(GitWatchContextCommand, AFolderOutsideAWorkTreeIsNullAfterTheFirstQuery) {
    const json::Value reply = request(stand_in({"echo 'fatal: not a git repository' >&2; exit 128", "exit 9", "exit 9"}),
                                      root);
    EXPECT_EQ(compact(reply), R"({"id":"w","ok":true,"data":null})");
    EXPECT_EQ(queries(), "rev-parse --show-toplevel\n");
}

TEST_F(GitWatchContextCommand, FailuresNameTheFolderThatCouldNotBeResolved) {
    struct Case {
        const char* name;
        Answers answers;
        std::string root;
        std::string error;  // the compact error object
    };
    const std::string ok_root = printing(root);
    const std::string ok_git = printing(root + "/.git");
    const Case cases[] = {
        {"missing folder", {ok_root, ok_git, ok_git}, base + "/missing",
         R"({"code":"workspace_not_found","message":"Workspace does not exist"})"},
        {"a file, not a folder", {ok_root, ok_git, ok_git}, file,
         R"({"code":"workspace_not_found","message":"Workspace does not exist"})"},
        {"Git directory query fails", {ok_root, "echo boom >&2; exit 1", ok_git}, root,
         R"({"code":"process_failed","message":"Could not resolve Git directory","details":"boom\n"})"},
        {"common directory does not exist", {ok_root, ok_git, printing(base + "/gone")}, root,
         R"j({"code":"process_failed","message":"Could not resolve Git common directory","details":"No such file or directory (os error 2)"})j"},
        {"root needing verbatim semantics", {printing(base + "/app."), ok_git, ok_git}, root,
         R"j({"code":"invalid_request","message":"Git does not support Windows paths requiring verbatim semantics (trailing dots/spaces, reserved names or device namespaces)"})j"},
    };
    for (const Case& c : cases) {
        const json::Value reply = request(stand_in(c.answers), c.root);
        EXPECT_EQ(compact(reply), R"({"id":"w","ok":false,"error":)" + c.error + "}") << c.name;
    }
}

TEST_F(GitWatchContextCommand, AGitThatHangsIsEndedByTheRequestTimeLimit) {
    const auto start = std::chrono::steady_clock::now();
    const json::Value reply = request(stand_in({"sleep 20", "sleep 20", "sleep 20"}), root, 300);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(compact(reply), R"({"id":"w","ok":false,"error":{"code":"timed_out","message":"Operation timed out"}})");
}

}  // namespace
}  // namespace ombly

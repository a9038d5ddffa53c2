// The short read-only Git queries behind the status reads end with the request's time limit,
// like every other run of Git, instead of holding the caller while Git hangs.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/core_entry.h"

namespace ombly {
namespace {

using namespace git_test;

TEST(GitQueryTimeLimit, AStatusReadOfAGitThatHangsEndsWithTheRequest) {
    testing_support::TestCore test;
    TempDir dir;
    const std::string root = fs::canonical(dir.path()).string();
    const std::string git = fake_git(dir, "sleep 20");
    json::Object execution;
    execution.append_new("executable", json::Value(git));
    json::Object payload;
    payload.append_new("root", json::Value(root));
    json::Object envelope;
    envelope.append_new("id", json::Value("s"));
    envelope.append_new("command", json::Value("git.status"));
    envelope.append_new("timeoutMilliseconds", json::Value(300));
    envelope.append_new("gitExecution", json::Value(std::move(execution)));
    envelope.append_new("payload", json::Value(std::move(payload)));
    const std::string reply = test.core.handle(json::write(json::Value(std::move(envelope))).value());
    EXPECT_EQ(reply, R"({"id":"s","ok":false,"error":{"code":"timed_out","message":"Operation timed out"}})");
}

}  // namespace
}  // namespace ombly

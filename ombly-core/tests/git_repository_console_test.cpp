// The Git console presentation: segments, quoting, progress folding, notices, search and
// the limits.
#include <gtest/gtest.h>

#include "git/repository/console_presentation.h"
#include "json/reader.h"

namespace ombly {
namespace {

CoreResult<git::reads::console::ConsolePresentation> present(std::string_view payload) {
    auto snapshot = codec::decode<git::wire::GitConsoleSnapshot>(*json::parse(payload, {}));
    EXPECT_TRUE(snapshot) << (snapshot ? "" : snapshot.error().description);
    return git::repository::console_presentation(*snapshot);
}

TEST(GitRepositoryConsole, CommandSegmentsAndQuoting) {
    auto presentation = present(R"({"records":[
        {"id":"1","root":"/r","arguments":["fetch","origin"],"temporaryConfig":[["credential.helper",""]],"state":"running"},
        {"id":"2","root":"/r","arguments":["-c","color.ui","status"],"state":"running"}]})");
    ASSERT_TRUE(presentation);
    const auto& first = presentation->entries[0].command;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].id, "configuration-0");
    EXPECT_EQ(first[0].text, "-c credential.helper=");
    EXPECT_EQ(first[0].preview, "-c \xE2\x80\xA6");
    EXPECT_EQ(first[1].id, "argument-2");
    EXPECT_EQ(presentation->entries[1].command.size(), 3u);
    EXPECT_EQ(presentation->entries[1].command[1].id, "argument-1");
    EXPECT_EQ(git::repository::quote_argument("it's"), "'it'\\''s'");
    EXPECT_EQ(git::repository::quote_argument(""), "''");
    EXPECT_EQ(git::repository::quote_argument("a b"), "'a b'");
    EXPECT_EQ(git::repository::quote_argument("a/b.c-d_e=f:g,h%j+k"), "a/b.c-d_e=f:g,h%j+k");
    EXPECT_EQ(git::repository::quote_argument("\xC3\xA9"), "'\xC3\xA9'");
}

TEST(GitRepositoryConsole, ProgressChunksAndNotices) {
    const std::string lines = R"js("lines":[{"stream":"e","text":"Receiving objects: 10% (1/10)"},
        {"stream":"e","text":"Receiving objects: 100% (10/10), done."},{"stream":"o","text":"plain"}])js";
    auto running = present(R"({"records":[{"id":"1","root":"/r","arguments":["fetch"],"state":"running",)" + lines + "}]}");
    ASSERT_EQ(running->entries[0].output.size(), 2u);
    EXPECT_EQ(running->entries[0].output[0].kind, "progress");
    EXPECT_EQ(running->entries[0].output[0].end, 2u);
    EXPECT_EQ(running->entries[0].output[1].id, "output-2");
    auto failed = present(R"({"records":[{"id":"1","root":"/r","arguments":["fetch"],"state":"completed","exitCode":1,)" + lines + "}]}");
    EXPECT_EQ(failed->entries[0].output[0].kind, "text");
    EXPECT_TRUE(failed->entries[0].failed);

    const auto notice_of = [](const std::string& record) {
        auto presentation = present(R"({"records":[)" + record + "]}");
        const auto notice = presentation->entries[0].notice;
        if (!notice) return std::string("null");
        switch (*notice) {
            case git::reads::console::ConsoleNotice::WaitingForOutput: return std::string("waitingForOutput");
            case git::reads::console::ConsoleNotice::CompletedWithoutOutput: return std::string("completedWithoutOutput");
            case git::reads::console::ConsoleNotice::FetchUnchanged: return std::string("fetchUnchanged");
        }
        return std::string("?");
    };
    const std::string fetch = R"({"id":"1","root":"/r","arguments":["fetch"],"state":"completed","exitCode":0,"remoteResult":{"succeeded":true,"referencesAvailable":true,"updatedReferenceCount":)";
    EXPECT_EQ(notice_of(fetch + R"(0,"deletedReferenceCount":0}})"), "fetchUnchanged");
    EXPECT_EQ(notice_of(fetch + R"(2,"deletedReferenceCount":0}})"), "completedWithoutOutput");
    EXPECT_EQ(notice_of(R"({"id":"1","root":"/r","arguments":[],"state":"running"})"), "waitingForOutput");
    EXPECT_EQ(notice_of(R"({"id":"1","root":"/r","arguments":[],"state":"running","progress":"50%"})"), "null");
}

TEST(GitRepositoryConsole, SearchCountsAndRetainsAtMostAThousandHits) {
    std::string many = R"({"search":"AB","records":[{"id":"1","root":"/Error","arguments":["log"],"state":"running","lines":[)";
    for (int i = 0; i < 750; ++i) many += std::string(i ? "," : "") + R"({"stream":"o","text":"abab"})";
    many += "]}]}";
    auto presentation = present(many);
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->total_matches, 1500u);
    EXPECT_EQ(presentation->matches.size(), 1000u);
    EXPECT_EQ(presentation->groups[0].matches, 1500u);
    auto overlapping = present(R"({"search":"aa","records":[{"id":"1","root":"/r","arguments":["aaa"],"state":"x"}]})");
    EXPECT_EQ(overlapping->total_matches, 1u);
}

TEST(GitRepositoryConsole, LimitsAndStrictSnapshot) {
    std::string records = R"({"records":[)";
    for (int i = 0; i < 201; ++i) records += std::string(i ? "," : "") + R"({"id":"1","root":"/r","arguments":[],"state":"x"})";
    EXPECT_EQ(present(records + "]}").error().message, "Git console presentation exceeds its retained history limit");
    EXPECT_EQ(present(R"({"records":[],"search":")" + std::string(1025, 'x') + R"("})").error().message,
              "Git console presentation exceeds its retained history limit");
    EXPECT_FALSE(codec::decode<git::wire::GitConsoleSnapshot>(*json::parse(R"({"records":[],"extra":1})", {})));
    EXPECT_EQ(codec::decode<git::wire::GitConsoleSnapshot>(*json::parse(R"({"records":[["1","/r",["status"]]]})", {})).error().description,
              "invalid length 5, expected struct Record with 13 elements");
}

}  // namespace
}  // namespace ombly

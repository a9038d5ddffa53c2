#include <gtest/gtest.h>

#include <string>

#include "git/reads/console_presentation.h"
#include "json/writer.h"

namespace ombly {
namespace {

std::string text(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::string();
}

TEST(AnswersGitConsole, EmptyPresentation) {
    EXPECT_EQ(text(git::reads::encode_console_presentation({})), R"({"entries":[],"groups":[],"matches":[],"totalMatches":0})");
}

TEST(AnswersGitConsole, EntriesGroupsAndMatches) {
    git::reads::console::ConsoleEntry fetch{
        .id = "r1",
        .repository_label = "app",
        .command = {{"argument-0", "program", "git", "git", 1, 0}, {"argument-1", "argument", "it's", "'it'\\''s'", 1, 1}},
        .output = {{"output-0", 0, 3, "progress", 3, 0, 0, 0, 0}},
        .failed = false,
        .notice = git::reads::console::ConsoleNotice::FetchUnchanged};
    git::reads::console::ConsoleEntry quiet{.id = "r2", .repository_label = "lib", .command = {}, .failed = true};
    git::reads::console::ConsolePresentation presentation{.entries = {fetch, quiet},
                                              .groups = {{1, "g1", {"r1", "r2"}}},
                                              .matches = {{"r1", "argument-1", std::nullopt}, {"r1", "output-0", 2}},
                                              .total_matches = 2};
    EXPECT_EQ(text(git::reads::encode_console_presentation(presentation)),
              R"({"entries":[{"id":"r1","repositoryLabel":"app","command":[{"id":"argument-0","kind":"program","text":"git",)"
              R"("preview":"git","count":1,"matches":0},{"id":"argument-1","kind":"argument","text":"it's",)"
              R"("preview":"'it'\\''s'","count":1,"matches":1}],"output":[{"id":"output-0","start":0,"end":3,"kind":"progress",)"
              R"("count":3,"added":0,"updated":0,"deleted":0,"matches":0}],"failed":false,"notice":"fetchUnchanged"},)"
              R"({"id":"r2","repositoryLabel":"lib","command":[],"output":[],"failed":true,"notice":null}],)"
              R"("groups":[{"matches":1,"id":"g1","recordIds":["r1","r2"]}],)"
              R"("matches":[{"recordId":"r1","fragmentId":"argument-1","lineIndex":null},)"
              R"({"recordId":"r1","fragmentId":"output-0","lineIndex":2}],"totalMatches":2})");
}

}  // namespace
}  // namespace ombly

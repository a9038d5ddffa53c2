#include <gtest/gtest.h>

#include "core_fixture.h"
#include "json/writer.h"
#include "workspace/replace_preview.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::call_core;
using testing_support::ScratchWorkspace;

std::string replaced(std::string_view line, const char* query, const char* replacement, bool preserve,
                     bool regular = false, bool whole = false) {
    auto expression = files::SearchExpression::compile(query, false, whole, regular);
    auto [after, count] = files::replace_line(line, *expression, replacement, preserve);
    return after + "#" + std::to_string(count);
}

TEST(ReplaceLine, PreservesCaseAndHonoursWordsAndRegularExpressions) {
    EXPECT_EQ(replaced("FOO Foo foo fOO", "foo", "bar", true), "BAR Bar bar bar#4");
    EXPECT_EQ(replaced("X", "x", "yz", true), "Yz#1");
    EXPECT_EQ(replaced("a=1 b=2", "(\\w+)=(\\w+)", "$2=$1", true, true), "1=a 2=b#2");
    EXPECT_EQ(replaced("cost $5", "\\$(\\d)", "$$${1}0", false, true), "cost $50#1");
    EXPECT_EQ(replaced("aaa", "aa", "b", false), "ba#1");
    EXPECT_EQ(replaced("foobar foo", "foo", "x", false, false, true), "foobar x#1");
    // Lowercasing changes the length of U+0130; the replacement still lands on whole characters.
    EXPECT_EQ(replaced("\xc4\xb0stanbul ist", "ist", "X", false), "\xc4\xb0stanbul X#1");
}

TEST(ReplacePreview, AnswersChangedLinesAndWholeTextsSortedByPath) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("b.txt", "foo\r\nkeep\r\nfoo foo");
    ws.write("a.txt", "nothing here\n");
    ws.write("inner/c.txt", "foo\n");
    const std::string payload = R"({"root":)" + testing_support::quoted(ws.root()) + R"(,"workspaceRoots":[)" +
                                testing_support::quoted(ws.path("inner")) +
                                R"(],"query":"foo","replacement":"bar","paths":["new.txt","b.txt","a.txt"],)"
                                R"("textOverrides":{"new.txt":"foo\n"}})";
    const json::Value answer = call_core(test.core, "workspace.replacePreview", payload);
    EXPECT_EQ(json::write(*answer.find("data")).value(),
              R"({"files":[{"path":"b.txt","matches":[{"line":1,"before":"foo\r","after":"bar\r","occurrenceCount":1},)"
              R"({"line":3,"before":"foo foo","after":"bar bar","occurrenceCount":2}],"replacementText":"bar\r\nkeep\r\nbar bar"},)"
              R"({"path":"new.txt","matches":[{"line":1,"before":"foo","after":"bar","occurrenceCount":1}],"replacementText":"bar\n"}]})");
    const json::Value all =
        call_core(test.core, "workspace.replacePreview",
                  R"({"root":)" + testing_support::quoted(ws.root()) + R"(,"workspaceRoots":[)" +
                      testing_support::quoted(ws.path("inner")) + R"(],"query":"foo","replacement":"bar"})");
    EXPECT_EQ(all.at_pointer("/data/files")->as_array().size(), 1u);
    EXPECT_EQ(json::write(*call_core(test.core, "workspace.replacePreview",
                                     R"({"root":)" + testing_support::quoted(ws.root()) +
                                         R"(,"query":"foo","replacement":"x","paths":["../a"]})")
                               .at_pointer("/error/message"))
                  .value(),
              R"("Path must be relative to the workspace")");
}

}  // namespace
}  // namespace ombly

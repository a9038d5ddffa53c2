#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/execution_events.h"
#include "json/writer.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::call_core;
using testing_support::ScratchWorkspace;

std::string data_of(const json::Value& response) {
    const json::Value* data = response.find("data");
    return data ? json::write(*data).value() : json::write(response).value();
}

std::string search(Core& core, const ScratchWorkspace& ws, const std::string& extra) {
    return data_of(
        call_core(core, "workspace.search", R"({"root":)" + testing_support::quoted(ws.root()) + "," + extra + "}"));
}

TEST(WorkspaceSearch, AnswersPathHitsThenContentHitsWithinTheLimits) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("src/alpha.txt", "one alpha\r\ntwo\n");
    ws.write("docs/notes.md", "alpha again\n");
    EXPECT_EQ(search(test.core, ws, R"("query":" alpha ")"),
              R"({"matches":[{"kind":"file","path":"src/alpha.txt","line":null,"preview":"src/alpha.txt"},)"
              R"({"kind":"content","path":"docs/notes.md","line":1,"preview":"alpha again"},)"
              R"({"kind":"content","path":"src/alpha.txt","line":1,"preview":"one alpha"}]})");
    EXPECT_EQ(search(test.core, ws, R"("query":"alpha","maxResults":0)"),
              R"({"matches":[{"kind":"file","path":"src/alpha.txt","line":null,"preview":"src/alpha.txt"}]})");
    EXPECT_EQ(search(test.core, ws, R"("query":"alpha","maxFileResults":0,"fileMask":" *.MD , ")"),
              R"({"matches":[{"kind":"content","path":"docs/notes.md","line":1,"preview":"alpha again"}]})");
    EXPECT_EQ(search(test.core, ws, R"("query":"src/")"),
              R"({"matches":[{"kind":"file","path":"src/alpha.txt","line":null,"preview":"src/alpha.txt"}]})");
    EXPECT_EQ(
        search(test.core, ws, R"("query":"alpha$","regularExpression":true,"scopePaths":["SRC"],"maxFileResults":0)"),
        R"({"matches":[]})");
    EXPECT_EQ(search(test.core, ws, R"("query":"^$","regularExpression":true,"scopePaths":["src"],"maxFileResults":0)"),
              R"({"matches":[{"kind":"content","path":"src/alpha.txt","line":3,"preview":""}]})");
    EXPECT_EQ(search(test.core, ws, R"("query":"   ")"), R"({"matches":[]})");
    EXPECT_EQ(data_of(call_core(test.core, "workspace.search", R"({"root":"/no/such","query":"  "})")),
              R"({"id":null,"ok":false,"error":{"code":"workspace_not_found","message":"Workspace does not exist"}})");
    EXPECT_EQ(search(test.core, ws, R"("query":"(","regularExpression":true)"),
              R"({"id":null,"ok":false,"error":{"code":"parse_failed","message":"Invalid search expression",)"
              R"("details":"missing ): ("}})");
}

std::string everywhere(Core& core, const ScratchWorkspace& ws, const std::string& extra) {
    return data_of(call_core(core, "workspace.searchEverywhere",
                             R"({"root":)" + testing_support::quoted(ws.root()) + "," + extra + "}"));
}

TEST(SearchEverywhere, WalksPagesWithCursors) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    for (const char* name : {"foo1.txt", "foo2.txt", "foo3.txt", "foo4.txt", "foo5.txt"}) ws.write(name, "x");
    std::vector<std::string> delivered;
    std::string cursor;
    int pages = 0;
    for (;;) {
        const std::string extra = R"("query":"foo","pageSize":2,"resultKinds":["file"])" +
                                  (cursor.empty() ? std::string() : ",\"cursor\":" + testing_support::quoted(cursor));
        auto answer = json::parse(everywhere(test.core, ws, extra)).value();
        ASSERT_TRUE(answer.find("matches")) << json::write(answer).value();
        for (const auto& match : answer.find("matches")->as_array()) delivered.push_back(match.find("path")->as_string());
        ++pages;
        if (answer.find("nextCursor")->is_null()) break;
        cursor = answer.find("nextCursor")->as_string();
        ASSERT_LT(pages, 5);
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(delivered, (std::vector<std::string>{"foo1.txt", "foo2.txt", "foo3.txt", "foo4.txt", "foo5.txt"}));
}

TEST(SearchEverywhere, RefusesBadPagesAndCursors) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("a.txt", "x");
    auto message = [&](const std::string& extra) {
        auto answer = json::parse(everywhere(test.core, ws, extra)).value();
        const json::Value* text = answer.at_pointer("/error/message");
        return text ? text->as_string() : json::write(answer).value();
    };
    EXPECT_EQ(message(R"("query":"a","pageSize":0)"), "Search page size must be between 1 and 200");
    EXPECT_EQ(message(R"("query":"a","pageSize":201)"), "Search page size must be between 1 and 200");
    EXPECT_EQ(message(R"("query":"a","pageSize":1,"cursor":")" + std::string(65537, 'x') + "\""), "Search cursor is too large");
    EXPECT_EQ(message(R"("query":"a","pageSize":1,"cursor":"{")"), "Invalid search cursor");
    EXPECT_EQ(message(R"("query":"a","pageSize":1,"resultKinds":["File"])"), "Invalid search result kind");
    ws.write("ab.txt", "x");
    auto first = json::parse(everywhere(test.core, ws, R"("query":"a","pageSize":1,"resultKinds":["file"])")).value();
    const json::Value* cursor = first.find("nextCursor");
    ASSERT_TRUE(cursor && cursor->is_string()) << json::write(first).value();
    EXPECT_EQ(message(R"("query":"a","pageSize":2,"resultKinds":["file"],"cursor":)" + testing_support::quoted(cursor->as_string())),
              "Search cursor belongs to another query");
    EXPECT_EQ(message(R"("query":"a","pageSize":1,"resultKinds":["file"],"cursor":)" + testing_support::quoted(cursor->as_string() + " x")),
              "Invalid search cursor");
    EXPECT_EQ(everywhere(test.core, ws, R"("query":"a","cursor":"nonsense","resultKinds":["bad"])").substr(0, 12),
              R"({"matches":[)");
    EXPECT_EQ(everywhere(test.core, ws, R"("query":"  ","pageSize":3)"), R"({"matches":[],"nextCursor":null})");
    EXPECT_EQ(everywhere(test.core, ws, R"("query":"a","pageSize":3,"resultKinds":[])"),
              R"({"matches":[],"nextCursor":null})");
    EXPECT_EQ(message(R"("query":"a","pageSize":"2")"), "Invalid Search Everywhere request");
}

}  // namespace
}  // namespace ombly

namespace ombly {
namespace {

TEST(SearchEverywhere, PublishesPartialResultsToTheOperationsSink) {
    testing_support::TestCore test;
    testing_support::ScratchWorkspace ws;
    ws.write("FooBar.java", "class FooBar {}\n");
    auto events = std::make_shared<std::vector<std::string>>();
    auto sink = std::make_shared<const std::function<void(std::string_view)>>([events](std::string_view text) {
        if (text.find(R"("type":"searchResults")") != std::string_view::npos) events->emplace_back(text);
    });
    const std::string answer = data_of(
        json::parse(test.core.handle_with_events(R"({"command":"workspace.searchEverywhere","payload":{"root":)" +
                                                     testing_support::quoted(ws.root()) + R"(,"query":"FooBar"}})",
                                                 sink))
            .value());
    EXPECT_NE(answer.find(R"("kind":"content")"), std::string::npos);
    ASSERT_FALSE(events->empty());
    // The event keeps its own keys first; publishing adds the operation id at the end.
    EXPECT_EQ(events->back().rfind(R"({"type":"searchResults","results":{"matches":[)", 0), 0u);
    // The dispatcher set the operation id to the request's key, which this request lacks.
    EXPECT_NE(events->back().find(R"(,"operationId":""})"), std::string::npos) << events->back();
    EXPECT_EQ(events->back().find(R"("kind":"content")"), std::string::npos);
    EXPECT_NE(events->back().find(R"("kind":"type")"), std::string::npos);
}

}  // namespace
}  // namespace ombly

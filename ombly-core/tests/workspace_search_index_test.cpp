#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>

#include "core_fixture.h"
#include "json/writer.h"
#include "workspace/search_index.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::call_core;
using testing_support::quoted;
using testing_support::ScratchWorkspace;

TEST(SearchIndexTrigrams, AreTheLowercasedByteTriples) {
    EXPECT_TRUE(search_index::trigrams("ab").empty());
    EXPECT_EQ(search_index::trigrams("AAAA"), (std::vector<std::uint32_t>{0x616161}));
    EXPECT_EQ(search_index::trigrams("Abc"), search_index::trigrams("aBC"));
}

TEST(SearchIndexTrigrams, ListEachTrigramOnceInOrderForLongTexts) {
    std::mt19937 random(7);
    for (const std::size_t size : {40u, 300u, 5000u, 200000u}) {
        std::uniform_int_distribution<int> byte(0x20, 0x7E);
        std::string text;
        for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(byte(random));
        std::set<std::uint32_t> expected;
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            const auto lower = [&](std::size_t k) {
                return static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(text[i + k])));
            };
            expected.insert((lower(0) << 16) | (lower(1) << 8) | lower(2));
        }
        EXPECT_EQ(search_index::trigrams(text), std::vector<std::uint32_t>(expected.begin(), expected.end()))
            << size;
    }
}

TEST(SearchIndexText, KeepsOnlyPlainUtf8FilesUpToTheLimit) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("at.txt", std::string(search_index::kIndexableTextLimit, 'a'));
    ws.write("past.txt", std::string(search_index::kIndexableTextLimit + 1, 'a'));
    ws.write("nul.txt", std::string("a\0b", 3));
    ws.write("esc.txt", "a\x1b");
    ws.write("ok.txt", "a\tb\r\n\f");
    ws.write("late-nul.txt", std::string(100, 'a') + std::string(1, '\0'));
    ws.write("late-del.txt", std::string(130, 'a') + "\x7f" + std::string(10, 'a'));
    ws.write("bad-utf8.txt", std::string(70, 'a') + "\xC3\x28");
    ws.write("utf8.txt", std::string(70, 'a') + "\xC3\xA9");
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("late-nul.txt")));
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("late-del.txt")));
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("bad-utf8.txt")));
    EXPECT_TRUE(search_index::read_indexable_text(test.context, ws.path("utf8.txt")));
    EXPECT_TRUE(search_index::read_indexable_text(test.context, ws.path("at.txt")));
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("past.txt")));
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("nul.txt")));
    EXPECT_FALSE(search_index::read_indexable_text(test.context, ws.path("esc.txt")));
    EXPECT_TRUE(search_index::read_indexable_text(test.context, ws.path("ok.txt")));
}

TEST(SearchIndexJava, FindsTypesAndMethodLikeDeclarations) {
    const auto symbols = search_index::java_symbols(
        "public\nfinal class Foo {\n  record Point(int x, int y) {}\n  public static <T> List<T> of(T a) {\n");
    std::vector<std::string> seen;
    for (const auto& symbol : symbols) {
        seen.push_back(symbol.kind + ":" + symbol.name + "@" + std::to_string(symbol.line) + ":" + symbol.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"type:Foo@1:public", "type:Point@3:record Point(int x, int y) {}",
                                              "symbol:Point@3:record Point(int x, int y) {}",
                                              "symbol:of@4:public static <T> List<T> of(T a) {"}));
}

TEST(SearchIndexEntries, ReuseIdsAndNarrowCandidates) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("a.txt", "hello world");
    ws.write("b.txt", "goodbye");
    ws.write("c.JAVA", "class C {}");
    search_index::SearchIndex index;
    ASSERT_TRUE(search_index::index_file(test.context, index, ws.path("a.txt"), "a.txt"));
    ASSERT_TRUE(search_index::index_file(test.context, index, ws.path("b.txt"), "b.txt"));
    ASSERT_TRUE(search_index::index_file(test.context, index, ws.path("a.txt"), "a.txt"));
    EXPECT_EQ(index.path_ids.at("a.txt"), 0u);
    EXPECT_EQ(search_index::candidates(index, "WORLD", false), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(search_index::candidates(index, "o", false), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(search_index::candidates(index, "wörld", false), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(search_index::candidates(index, "zzz", false).empty());
    search_index::update_path(test.context, index, ws.path("a.txt"), "a.txt", std::nullopt, files::HiddenEntryFilter{});
    ASSERT_TRUE(search_index::index_file(test.context, index, ws.path("c.JAVA"), "c.JAVA"));
    EXPECT_EQ(index.path_ids.at("c.JAVA"), 0u);
    const auto status = search_index::status(index);
    EXPECT_EQ(status.file_count, 2u);
    EXPECT_EQ(status.symbol_count, 1u);
    EXPECT_EQ(search_index::candidates(index, "world", false), (std::vector<std::uint32_t>{}));
}

std::string status_of(const json::Value& response) { return json::write(*response.find("data")).value(); }

TEST(SearchIndexCommands, WarmUpdateAndInvalidate) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("a.txt", "alpha");
    ws.write("b.txt", "bravo");
    const std::string root = quoted(ws.root());
    const std::string warm = R"({"root":)" + root + "}";
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.warm", warm)),
              R"({"fileCount":2,"symbolCount":0,"postingCount":6,"rebuilt":false})");
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.warm", warm)),
              R"({"fileCount":2,"symbolCount":0,"postingCount":6,"rebuilt":false})");
    ws.write("b.txt", "charlie");
    std::filesystem::remove(ws.path("a.txt"));
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.update",
                                  R"({"root":)" + root + R"(,"paths":["a.txt",)" + quoted(ws.path("b.txt")) + "]}")),
              R"({"fileCount":1,"symbolCount":0,"postingCount":5,"rebuilt":false})");
    ws.write("dir/d.txt", "delta");
    EXPECT_EQ(
        status_of(call_core(test.core, "workspace.searchIndex.update", R"({"root":)" + root + R"(,"paths":["dir"]})")),
        R"({"fileCount":2,"symbolCount":0,"postingCount":8,"rebuilt":true})");
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.invalidate", R"({"root":"/no/such/root"})")), "{}");
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.invalidate", warm)), "{}");
    EXPECT_EQ(search_index::entries_of_root(test.context, ws.root()).size(), 0u);
    EXPECT_EQ(status_of(call_core(test.core, "workspace.searchIndex.update", R"({"root":)" + root + "}")),
              R"({"fileCount":2,"symbolCount":0,"postingCount":8,"rebuilt":true})");
}

TEST(SearchIndexRegistry, KeepsOneIndexPerRootAndVariant) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.write("a.txt", "alpha");
    const auto plain = files::resolve_hidden_entries({}, {});
    const auto other = files::resolve_hidden_entries({"extra"}, {});
    ASSERT_TRUE(search_index::get_or_build(test.context, ws.root(), plain, false));
    ASSERT_TRUE(search_index::get_or_build(test.context, ws.root(), other, false));
    ASSERT_TRUE(search_index::get_or_build(test.context, ws.root(), other, true));
    const auto elements = search_index::entries_of_root(test.context, ws.root());
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].first.directory_names, other.directory_names);
    search_index::invalidate(test.context, ws.root());
    EXPECT_EQ(search_index::entries_of_root(test.context, ws.root()).size(), 0u);
}

}  // namespace
}  // namespace ombly

#include <map>
#include <random>

#include "workspace/posting_table.h"

namespace ombly {
namespace {

TEST(PostingTable, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    search_index::PostingTable table;
    std::map<std::uint32_t, std::uint32_t> reference;
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> key(0, 5000);
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t t = key(random);
        if (random() % 3 == 0) {
            table.erase(t);
            reference.erase(t);
        } else {
            table.get_or_create(t).push_back(static_cast<std::uint32_t>(step));
            ++reference[t];
        }
    }
    EXPECT_EQ(table.size(), reference.size());
    for (std::uint32_t t = 0; t <= 5000; ++t) {
        const auto* list = table.find(t);
        const auto expected = reference.find(t);
        ASSERT_EQ(list != nullptr, expected != reference.end()) << t;
        if (list) EXPECT_EQ(list->size(), expected->second) << t;
    }
}

}  // namespace
}  // namespace ombly

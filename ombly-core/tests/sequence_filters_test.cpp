// The small filters that other parts step through: negated skipped names, toolchain
// definitions by platform, identifier words, path components and class declaration names.
#include <gtest/gtest.h>

#include <re2/re2.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "execution/path_components.h"
#include "local_history/negated_skipped_names.h"
#include "java/class_declaration_names.h"
#include "json/reader.h"
#include "lsp/lightweight/identifier_words.h"
#include "toolchain/definition_lookups.h"
#include "toolchain/resolution/platform_definitions.h"

namespace ombly {
namespace {

using Words = std::vector<std::string_view>;

TEST(SequenceFilters, NegatedNamesLeaveTheSkippedList) {
    constexpr std::string_view kNames[] = {".git", "node_modules"};
    struct Case {
        std::vector<std::string> patterns;
        Words kept;
    };
    const Case cases[] = {
        {{}, {".git", "node_modules"}},
        {{"NODE_MODULES", "**/.GIT/"}, {}},
        {{"node_modules/"}, {".git", "node_modules"}},       // a trailing slash alone negates nothing
        {{"**/node_modules"}, {".git", "node_modules"}},     // nor "**/" without the closing slash
        {{"src/**/node_modules/"}, {".git", "node_modules"}},
        {{"node_moduleS", "unrelated"}, {".git"}},
        {{"*"}, {".git", "node_modules"}},                   // no wildcard matching
    };
    for (const Case& c : cases) {
        EXPECT_EQ(local_history::names_without_negation(kNames, c.patterns), c.kept) << ::testing::PrintToString(c.patterns);
    }
    // Only ASCII letters fold: "İ" (U+0130) is not "i".
    constexpr std::string_view kDotted[] = {"bin"};
    EXPECT_EQ(local_history::names_without_negation(kDotted, {"b\xC4\xB0n"}), Words{"bin"});
}

TEST(SequenceFilters, DefinitionsApplyByTheirPlatformsMember) {
    const auto list = json::parse(R"([
        {"id":"none"},
        {"id":"empty","platforms":[]},
        {"id":"word","platforms":"windows"},
        {"id":"linux","platforms":["macos","linux"]},
        {"id":"case","platforms":["Linux"]},
        {"id":"nontext","platforms":[1,null,{"linux":true}]},
        {"id":"nullp","platforms":null},
        "not an object",
        7
    ])");
    ASSERT_TRUE(list.ok());
    const json::Array& definitions = list->as_array();
    const auto kept = toolchain::resolution::definitions_for_platform(definitions, "linux");
    std::vector<std::string> seen;
    for (const json::Value* definition : kept) {
        // Borrowed from the input, not copied.
        EXPECT_GE(definition, definitions.data());
        EXPECT_LT(definition, definitions.data() + definitions.size());
        const json::Value* id = definition->find("id");
        seen.push_back(id ? id->as_string() : std::string(definition->is_string() ? "string" : "other"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "linux", "string", "other"}));
    EXPECT_TRUE(toolchain::resolution::definitions_for_platform({}, "linux").empty());

    // Several lists are filtered one after another, each keeping its order.
    const json::Array second{json::Value(json::Object{})};
    auto both = toolchain::resolution::definitions_for_platform(definitions, "macos");
    for (const json::Value* extra : toolchain::resolution::definitions_for_platform(second, "macos")) both.push_back(extra);
    ASSERT_EQ(both.size(), 5u);
    EXPECT_EQ(both.back(), &second.front());

    // The discovery lookup of a definition applies the same rule to its entries.
    const auto definition = json::parse(R"({"discovery":[{"p":1},{"platforms":[]},{"platforms":["linux"],"p":2}]})");
    ASSERT_TRUE(definition.ok());
    EXPECT_EQ(toolchain::discovery_entries_for_platform(*definition, "linux").size(), 2u);
}

TEST(SequenceFilters, IdentifierWordsAreRunsOfUnicodeWordCharacters) {
    struct Case {
        std::string text;
        Words words;
    };
    const Case cases[] = {
        {"foo_bar(x2, \xC3\xBF)", {"foo_bar", "x2", "\xC3\xBF"}},
        {"", {}},
        {"  ,;  ", {}},
        {"_", {"_"}},
        {"a-b", {"a", "b"}},
        {"\xCE\xB1\xCE\xB2\xCE\xB3.\xE4\xB8\xAD\xE6\x96\x87", {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xE4\xB8\xAD\xE6\x96\x87"}},  // Greek, Han
        {"x\xC2\xB2 \xE2\x85\xA0", {"x\xC2\xB2", "\xE2\x85\xA0"}},  // superscript two and Roman numeral one are numeric
        {"\xD9\xA3\xD9\xA4", {"\xD9\xA3\xD9\xA4"}},                  // Arabic-Indic digits
        {"a\xFF" "b\xC3", {"a", "b"}},                                // ill-formed bytes separate
        {"tab\tnew\nline", {"tab", "new", "line"}},
        {"end_", {"end_"}},
    };
    for (const Case& c : cases) {
        const auto words = lsp::lightweight::identifier_words(c.text);
        EXPECT_EQ(words, c.words) << c.text;
        for (const std::string_view word : words) {  // slices of the input
            EXPECT_GE(word.data(), c.text.data());
            EXPECT_LE(word.data() + word.size(), c.text.data() + c.text.size());
        }
    }
}

TEST(SequenceFilters, PathComponentsDropEmptyAndDotPieces) {
    struct Case {
        std::string_view path;
        Words components;
    };
    const Case cases[] = {
        {"/a//./b/../c/", {"a", "b", "..", "c"}},
        {"", {}},
        {"/", {}},
        {".", {}},
        {"./.", {}},
        {"..", {".."}},
        {"a", {"a"}},
        {"...", {"..."}},
        {".hidden/x.", {".hidden", "x."}},
        {"a\\b/c", {"a\\b", "c"}},  // backslashes are the caller's to turn into slashes
    };
    for (const Case& c : cases) EXPECT_EQ(execution::path_components(c.path), c.components) << c.path;
}

TEST(SequenceFilters, ClassDeclarationNamesGiveTheWholeMatchOffset) {
    using Names = std::vector<std::pair<std::size_t, std::string>>;
    const RE2 pattern(R"(\b(?:public\s+)?(?:final\s+)?class\s+([A-Za-z_$][A-Za-z0-9_$]*))");
    ASSERT_TRUE(pattern.ok());
    const std::string text = "package a;public final class Main {}";
    ASSERT_EQ(text.find("public"), 10u);
    EXPECT_EQ(java::class_declaration_names(pattern, text), (Names{{10, "Main"}}));

    EXPECT_EQ(java::class_declaration_names(pattern, "class A {} class B extends A {}"), (Names{{0, "A"}, {11, "B"}}));
    EXPECT_TRUE(java::class_declaration_names(pattern, "").empty());
    EXPECT_TRUE(java::class_declaration_names(pattern, "subclass X").empty());  // no word boundary before "class"

    // A match in which group 1 takes no part is passed over.
    const RE2 optional_group(R"(interface|class (\w+))");
    EXPECT_EQ(java::class_declaration_names(optional_group, "interface I; class C"), (Names{{13, "C"}}));

    // Empty matches move on by one byte, so the scan ends on any text.
    const RE2 empty_group("()");
    EXPECT_EQ(java::class_declaration_names(empty_group, "ab"), (Names{{0, ""}, {1, ""}, {2, ""}}));

    // Without a capture group, or uncompiled, nothing is found.
    EXPECT_TRUE(java::class_declaration_names(RE2("class"), "class").empty());
    const RE2 broken("(", RE2::Quiet);
    EXPECT_TRUE(java::class_declaration_names(broken, "(").empty());
}

}  // namespace
}  // namespace ombly

#include "runtime/action_match.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombly {
namespace {

using Indices = std::vector<std::uint64_t>;

bool matches(std::string_view query, std::vector<std::string> texts) {
    return matching_action_indices(query, {ActionCandidate{std::move(texts)}}) == Indices{0};
}

struct MatchCase {
    const char* name;
    std::string_view query;
    std::vector<std::string> texts;
    bool expected;
};

TEST(ActionMatch, MatchesTheQueryAsAnOrderedSubsequence) {
    const MatchCase cases[] = {
        {"spread over two texts", "gs", {"Git", "Status"}, true},
        {"texts are searched in order", "sg", {"Git", "Status"}, false},
        {"query blank removed", "Git Status", {"gitstatus"}, true},
        {"query blank removed, two texts", "Git Status", {"Git", "Status"}, true},
        {"other white space removed", "Git\t\u00A0\u3000Status\n", {"gitstatus"}, true},
        {"text blanks are kept but skipped", "gs", {"git status"}, true},
        {"upper-case query", "GIT", {"git"}, true},
        {"upper-case text", "git", {"GIT"}, true},
        {"each needle character used once", "gg", {"Git"}, false},
        {"repeated characters", "gg", {"Git log", "g"}, true},
        {"not a subsequence", "gx", {"Git", "Status"}, false},
        {"decomposed query, precomposed text", "e\u0301", {"\u00E9"}, true},
        {"precomposed query, decomposed text", "\u00E9", {"e\u0301"}, true},
        {"composition hides the base letter", "e", {"e\u0301"}, false},
        {"invalid text contributes nothing", "gs", {"G", "\xC3", "S"}, true},
        {"only an invalid text", "g", {"\xC3g"}, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches(c.query, c.texts), c.expected);
    }
}

// Full lower-case mapping: a dotted capital I becomes two characters on both sides; sigma
// matches whatever its position in a word, so a query typed in capitals keeps finding the
// same capitals in a longer text.
TEST(ActionMatch, UsesTheFullContextualLowerCaseMapping) {
    const MatchCase cases[] = {
        {"final sigma on both sides", "\u039F\u0394\u039F\u03A3", {"\u03BF\u03B4\u03BF\u03C2"}, true},
        {"capital query, capital text", "\u039F\u0394\u039F\u03A3", {"\u039F\u0394\u039F\u03A3"}, true},
        {"medial sigma typed against a word-final one", "\u03C3", {"\u039F\u0394\u039F\u03A3"}, true},
        {"final capital in the query, medial in the text", "\u039F\u0394\u039F\u03A3", {"\u039F\u0394\u039F\u03A3\u03A4"}, true},
        {"blank after the sigma in the query only", "\u039F\u0394\u039F\u03A3 \u0391", {"\u039F\u0394\u039F\u03A3\u0391"}, true},
        {"capital sigma inside a text word", "\u03C3", {"\u03A3\u0391"}, true},
        {"dotted I needs its dot", "\u0130", {"i"}, false},
        {"dotted I against dotted I", "\u0130", {"\u0130stanbul"}, true},
        {"dotted I against i with combining dot", "\u0130ST", {"i\u0307st"}, true},
        {"plain letters skip the dot", "ist", {"\u0130stanbul"}, true},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches(c.query, c.texts), c.expected);
    }
}

TEST(ActionMatch, ReportsMatchingPositionsInAscendingOrder) {
    const std::vector<ActionCandidate> candidates = {
        {{"Git", "Status"}}, {{"Open File"}}, {{"Git Commit"}}, {{}}, {{"Push", "to GitHub"}},
    };
    EXPECT_EQ(matching_action_indices("git", candidates), (Indices{0, 2, 4}));
    EXPECT_EQ(matching_action_indices("zzz", candidates), Indices{});
}

// The count carries between the texts of one candidate, never between candidates.
TEST(ActionMatch, RestartsTheCountForEachCandidate) {
    const std::vector<ActionCandidate> candidates = {{{"g"}}, {{"s"}}, {{"g", "s"}}};
    EXPECT_EQ(matching_action_indices("gs", candidates), Indices{2});
}

TEST(ActionMatch, EmptyOrBlankQueryMatchesEveryCandidate) {
    const std::vector<ActionCandidate> candidates = {{{"Git"}}, {{}}, {{""}}, {{"\xC3"}}};
    for (std::string_view query : {"", " ", "\t \u3000\u2028\u00A0"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(matching_action_indices(query, candidates), (Indices{0, 1, 2, 3}));
    }
}

TEST(ActionMatch, NonEmptyNeedleNeverMatchesACandidateWithoutTexts) {
    const std::vector<ActionCandidate> candidates = {{{}}, {{""}}, {{"a"}}};
    EXPECT_EQ(matching_action_indices(" a ", candidates), Indices{2});
}

TEST(ActionMatch, NoCandidatesGiveNoIndices) {
    EXPECT_EQ(matching_action_indices("", {}), Indices{});
    EXPECT_EQ(matching_action_indices("git", {}), Indices{});
}

// Invalid UTF-8 cannot stand for any character; treating it as an empty needle would
// list every action for a query the user never typed.
TEST(ActionMatch, InvalidQueryMatchesNothing) {
    const std::vector<ActionCandidate> candidates = {{{"Git"}}, {{}}};
    EXPECT_EQ(matching_action_indices("\xFF", candidates), Indices{});
}

std::vector<ActionCandidate> empty_candidates(std::size_t count) { return std::vector<ActionCandidate>(count); }

std::vector<ActionCandidate> one_candidate_with_texts(std::size_t count) {
    return {ActionCandidate{std::vector<std::string>(count, "x")}};
}

// Two candidates share the total, so a per-candidate sum would let the larger one pass.
std::vector<ActionCandidate> text_bytes_over_two_candidates(std::size_t total) {
    const std::size_t first = total / 2;
    return {ActionCandidate{{std::string(first, 'a')}},
            ActionCandidate{{std::string(1, 'b'), std::string(total - first - 1, 'c')}}};
}

TEST(ActionSearchBudget, AcceptsEachLimitExactlyAndRefusesOneMore) {
    const std::string ascii_limit(4096, 'q');
    // 4096 characters but 4097 bytes: the limit counts bytes.
    std::string one_byte_over(4095, 'q');
    one_byte_over += "\u00E9";
    struct BudgetCase {
        const char* name;
        std::string_view query;
        std::vector<ActionCandidate> candidates;
        bool within;
    };
    const BudgetCase cases[] = {
        {"nothing at all", "", {}, true},
        {"query of 4096 bytes", ascii_limit, {}, true},
        {"query of 4097 bytes", one_byte_over, {}, false},
        {"4096 candidates", "", empty_candidates(4096), true},
        {"4097 candidates", "", empty_candidates(4097), false},
        {"16 texts", "", one_candidate_with_texts(16), true},
        {"17 texts", "", one_candidate_with_texts(17), false},
        {"2,097,152 text bytes", "", text_bytes_over_two_candidates(2'097'152), true},
        {"2,097,153 text bytes", "", text_bytes_over_two_candidates(2'097'153), false},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(action_search_within_budget(c.query, c.candidates), c.within);
    }
}

}  // namespace
}  // namespace ombly

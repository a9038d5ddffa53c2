#include "platform/text/case_folding.h"

#include <unicode/uchar.h>

#include "base/text/white_space.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace ombly::platform::text {
namespace {

struct FoldCase {
    const char* name;
    std::string_view input;  // UTF-8
    std::u32string expected;
};

TEST(FoldCaseNfc, MapsToFullLowerCaseInFormC) {
    const FoldCase cases[] = {
        {"ascii", "Git Status", U"git status"},
        {"empty", "", U""},
        {"embedded NUL is a character", std::string_view("A\0B", 3), std::u32string(U"a\0b", 3)},
        {"ascii punctuation untouched", "[X]-_@{}", U"[x]-_@{}"},
        // One character, several in lower case: I with dot above keeps its dot as a
        // combining mark, which has no precomposed partner with i.
        {"dotted capital I", "\u0130", U"i\u0307"},
        {"final sigma at word end", "\u039F\u0394\u039F\u03A3", U"\u03BF\u03B4\u03BF\u03C2"},
        {"final sigma before a blank", "\u039F\u0394\u039F\u03A3 \u0391",
         U"\u03BF\u03B4\u03BF\u03C2 \u03B1"},
        {"sigma inside a word", "\u03A3\u0391", U"\u03C3\u03B1"},
        {"lone sigma is not final", "\u03A3", U"\u03C3"},
        {"decomposed is composed", "E\u0301", U"\u00E9"},
        {"precomposed stays", "\u00C9", U"\u00E9"},
        {"marks reordered then composed", "a\u0301\u0323", U"\u1EA1\u0301"},
        {"Hangul jamo composed", "\u1100\u1161", U"\uAC00"},
        {"Kelvin sign", "\u212A", U"k"},
        {"Angstrom sign", "\u212B", U"\u00E5"},
        {"outside the BMP", "\U00010400x", U"\U00010428x"},
        {"mixed ascii and non-ascii", "ABC\u00C9def", U"abc\u00E9def"},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folded = fold_case_nfc(c.input);
        ASSERT_TRUE(folded.ok()) << folded.error().message;
        EXPECT_EQ(*folded, c.expected);
    }
}

// Both steps can lengthen the text: a dotted capital I becomes two characters, and a
// Devanagari qa, excluded from composition, is decomposed by Form C. Enough of either
// outgrows any buffer sized from the input.
TEST(FoldCaseNfc, GrowsBeyondTheInputLength) {
    const std::pair<std::string_view, std::u32string_view> pieces[] = {
        {"\u0130", U"i\u0307"},
        {"\u0958", U"\u0915\u093C"},
    };
    for (const auto& [piece, folded_piece] : pieces) {
        std::string input;
        std::u32string expected;
        for (int i = 0; i < 5000; ++i) {
            input += piece;
            expected += folded_piece;
        }
        const auto folded = fold_case_nfc(input);
        ASSERT_TRUE(folded.ok()) << folded.error().message;
        EXPECT_EQ(*folded, expected);
    }
}

TEST(FoldCaseNfc, RefusesInvalidUtf8) {
    const std::pair<const char*, std::string_view> cases[] = {
        {"truncated sequence", "\xC3"},
        {"truncated after valid text", "abc\xE2\x82"},
        {"lone continuation byte", "a\x80z"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"invalid lead byte", "\xFF"},
        {"five-byte form", "\xF8\x88\x80\x80\x80"},
        {"invalid byte after valid non-ascii", "\xC3\xA9\xFE"},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        const auto folded = fold_case_nfc(input);
        ASSERT_FALSE(folded.ok());
        EXPECT_EQ(folded.error().code, UnicodeErrorCode::InvalidUtf8);
        EXPECT_FALSE(folded.error().message.empty());
    }
}

// The base library types the White_Space table out so that code below the platform layer can
// use it; it must agree with the Unicode library on every code point.
TEST(WhiteSpaceTable, AgreesWithTheUnicodeLibrary) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(ombly::text::is_white_space(c), u_isUWhiteSpace(static_cast<UChar32>(c)) != 0)
            << std::hex << static_cast<std::uint32_t>(c);
    }
    EXPECT_FALSE(ombly::text::is_white_space(static_cast<char32_t>(0x110000)));
}

}  // namespace
}  // namespace ombly::platform::text

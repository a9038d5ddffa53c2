#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "base/text/utf8.h"
#include "base/text/white_space.h"

namespace ombly::text {
namespace {

TEST(TextWhiteSpace, HoldsExactlyTheWhiteSpaceProperty) {
    const char32_t listed[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2001,
                               0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
                               0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    std::size_t count = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) count += is_white_space(c) ? 1 : 0;
    EXPECT_EQ(count, std::size(listed));
    for (char32_t c : listed) EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
    // Look-alikes that are not white space.
    for (char32_t c : {char32_t{0x200B}, char32_t{0x180E}, char32_t{0xFEFF}, char32_t{0x00}, char32_t{0x1C}}) {
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
}

struct TrimCase {
    std::string_view name;
    std::string_view text;
    std::string_view unicode;
    std::string_view ascii;
};

const TrimCase kTrimCases[] = {
    {"empty", "", "", ""},
    {"only ascii spaces", " \t\r\n\v\f", "", ""},
    {"ascii around", "  a b\n", "a b", "a b"},
    {"no-break space", "\xC2\xA0value\xC2\xA0", "value", "\xC2\xA0value\xC2\xA0"},
    {"ideographic space", "\xE3\x80\x80value\xE3\x80\x80", "value", "\xE3\x80\x80value\xE3\x80\x80"},
    {"mixed", " \xE3\x80\x80 x \xC2\xA0\t", "x", "\xE3\x80\x80 x \xC2\xA0"},
    {"inner space kept", "a\xC2\xA0" "b", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
    {"zero width space is not white space", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},
    {"ill-formed bytes are not white space", "\xA0x\xC2", "\xA0x\xC2", "\xA0x\xC2"},
    {"continuation that ends a letter", "\xC3\xA0 ", "\xC3\xA0", "\xC3\xA0"},
    {"only unicode spaces", "\xE2\x80\xA8\xC2\x85", "", "\xE2\x80\xA8\xC2\x85"},
};

TEST(TextTrim, TrimsUnicodeOrAsciiWhiteSpaceByName) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trim_unicode_white_space(c.text), c.unicode);
        EXPECT_EQ(trim_ascii_white_space(c.text), c.ascii);
    }
}

TEST(TextWhiteSpace, FindsWhiteSpaceOnlyAtCharacterStarts) {
    EXPECT_TRUE(contains_white_space("a\xE3\x80\x80" "b"));
    EXPECT_TRUE(contains_white_space("a b"));
    EXPECT_FALSE(contains_white_space("abc\xC3\xA9"));
    // U+2020 ends in the bytes of no white space; U+00A0's trail byte alone is no space.
    EXPECT_FALSE(contains_white_space("\xE2\x80\xA0\xA0"));
}

TEST(TextAsciiCase, MapsOnlyAsciiLetters) {
    EXPECT_EQ(to_ascii_lower("ABC-xyz-\xC3\x89"), "abc-xyz-\xC3\x89");
    EXPECT_EQ(to_ascii_upper("abc-XYZ-\xC3\xA9"), "ABC-XYZ-\xC3\xA9");
    EXPECT_TRUE(equals_ignoring_ascii_case("Content-Type", "content-TYPE"));
    EXPECT_FALSE(equals_ignoring_ascii_case("\xC3\x89", "\xC3\xA9"));
    EXPECT_FALSE(equals_ignoring_ascii_case("ab", "abc"));
}

}  // namespace
}  // namespace ombly::text

namespace ombly::text {
namespace {

// The trims view their argument: literals, views and named strings are taken, a temporary
// string (which would leave the view dangling) is refused at compile time.
template <typename T>
concept Trimmable = requires(T&& value) { trim_unicode_white_space(std::forward<T>(value)); };
static_assert(Trimmable<const char (&)[3]>);
static_assert(Trimmable<std::string_view>);
static_assert(Trimmable<std::string&>);
static_assert(Trimmable<const std::string&>);
static_assert(!Trimmable<std::string>);
static_assert(!Trimmable<std::string&&>);

}  // namespace
}  // namespace ombly::text

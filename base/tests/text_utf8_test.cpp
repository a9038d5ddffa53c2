#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/text/lossy_decode.h"
#include "base/text/utf16.h"
#include "base/text/utf8.h"

namespace ombly::text {
namespace {

struct DecodeCase {
    std::string_view name;
    std::string_view bytes;
    bool valid;
    std::u32string lossy;  // scalar values of the lossy decoding
};

// Ill-formed sequences decode to one U+FFFD per maximal subpart (the Unicode standard's
// recommended practice, table 3-8, and the WHATWG decoder).
const DecodeCase kDecodeCases[] = {
    {"empty", "", true, U""},
    {"ascii", "a\tZ", true, U"a\tZ"},
    {"two byte", "\xC3\xA9", true, U"\u00E9"},
    {"three byte", "\xE2\x82\xAC", true, U"\u20AC"},
    {"four byte", "\xF0\x9F\x98\x80", true, U"\U0001F600"},
    {"largest scalar", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF"},
    {"last before surrogates", "\xED\x9F\xBF", true, U"\uD7FF"},
    {"first after surrogates", "\xEE\x80\x80", true, U"\uE000"},
    {"lone continuation", "\x80", false, U"\uFFFD"},
    {"two continuations", "\x80\xBF", false, U"\uFFFD\uFFFD"},
    {"overlong two byte C0", "\xC0\xAF", false, U"\uFFFD\uFFFD"},
    {"overlong two byte C1", "\xC1\xBF", false, U"\uFFFD\uFFFD"},
    {"overlong three byte", "\xE0\x80\xAF", false, U"\uFFFD\uFFFD\uFFFD"},
    {"overlong four byte", "\xF0\x80\x80\xAF", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"high surrogate", "\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},
    {"low surrogate", "\xED\xBF\xBF", false, U"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"F5 lead", "\xF5\x80", false, U"\uFFFD\uFFFD"},
    {"FF byte", "a\xFF" "b", false, U"a\uFFFDb"},
    {"truncated three byte", "\xE2\x82", false, U"\uFFFD"},
    {"truncated three byte then ascii", "\xE2\x82" "a", false, U"\uFFFDa"},
    {"truncated four byte", "\xF0\x9F\x98", false, U"\uFFFD"},
    {"truncated four byte then valid", "\xF0\x9F\x98\xC3\xA9", false, U"\uFFFD\u00E9"},
    {"lead then lead", "\xC3\xC3\xA9", false, U"\uFFFD\u00E9"},
    {"WHATWG example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", false,
     U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
};

TEST(TextUtf8, ValidatesAndDecodesByMaximalSubparts) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
        EXPECT_EQ(to_utf32_lossy(c.bytes), c.lossy);
        std::string expected_utf8;
        for (char32_t scalar : c.lossy) append_utf8(expected_utf8, scalar);
        EXPECT_EQ(decode_utf8_lossy(c.bytes), expected_utf8);
        EXPECT_EQ(decode_utf8_lossy(std::string(c.bytes)), expected_utf8);
        EXPECT_EQ(to_utf16_lossy(c.bytes), to_utf16_lossy(expected_utf8));
        EXPECT_EQ(to_utf16(c.bytes).has_value(), c.valid);
        EXPECT_EQ(utf16_length_lossy(c.bytes), to_utf16_lossy(c.bytes).size());
    }
}

TEST(TextUtf8, SequenceLengthIsZeroExactlyWhereDecodingFails) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty()) continue;
        std::size_t at = 0;
        const bool decodes = next_scalar(c.bytes, at).has_value();
        const std::size_t length = utf8_sequence_length(c.bytes.data(), c.bytes.data() + c.bytes.size());
        EXPECT_EQ(length, decodes ? at : 0);
    }
}

TEST(TextUtf8, EncodesEveryScalarValueAndReadsItBack) {
    for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x30000 ? 1 : 0x101)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        append_utf8(utf8, c);
        std::size_t at = 0;
        const std::optional<char32_t> back = next_scalar(utf8, at);
        ASSERT_TRUE(back.has_value()) << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_EQ(*back, c);
        ASSERT_EQ(at, utf8.size());
        ASSERT_EQ(from_utf16_lossy(to_utf16_lossy(utf8)), utf8);
    }
}

TEST(TextUtf8, EncodingASurrogateOrTooLargeValueWritesTheReplacement) {
    for (const char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        append_utf8(out, c);
        EXPECT_EQ(out, kReplacementUtf8);
    }
}

TEST(TextUtf16, PairsSurrogatesAndReplacesLoneOnes) {
    EXPECT_EQ(to_utf16_lossy("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(from_utf16_lossy(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(from_utf16_lossy(std::u16string{u'a', 0xD83D}), "a\xEF\xBF\xBD");
    EXPECT_EQ(from_utf16_lossy(std::u16string{0xDE00, u'b'}), "\xEF\xBF\xBD" "b");
    EXPECT_EQ(from_utf16_lossy(std::u16string{0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16_length(U'\u00E9'), 1u);
    EXPECT_EQ(utf16_length(U'\U0001F600'), 2u);
}

TEST(TextUtf8, LossyDecodingOfLongTextKeepsEveryAsciiRun) {
    std::string bytes;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        bytes += "abcdefghij\xFF";
        expected += "abcdefghij\xEF\xBF\xBD";
    }
    EXPECT_EQ(decode_utf8_lossy(bytes), expected);
}

}  // namespace
}  // namespace ombly::text

namespace ombly::text {
namespace {

TEST(TextUtf8, CutsOnlyAtCharacterBoundaries) {
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀: 1 + 2 + 3 + 4 bytes
    const std::size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    for (std::size_t limit = 0; limit < std::size(expected); ++limit) {
        EXPECT_EQ(utf8_boundary_at_or_below(text, limit), expected[limit]) << limit;
    }
}

}  // namespace
}  // namespace ombly::text

namespace ombly::text {
namespace {

// The validating shortcut and the decoder must agree on every sequence of up to three bytes
// and on every four-byte sequence whose last two bytes are among a set of edge values.
TEST(TextUtf8, SequenceLengthAgreesWithTheDecoderOnEveryShortSequence) {
    const auto agrees = [](std::string_view bytes) {
        std::size_t at = 0;
        const bool decodes = next_scalar(bytes, at).has_value();
        return utf8_sequence_length(bytes.data(), bytes.data() + bytes.size()) == (decodes ? at : 0);
    };
    for (int a = 0; a < 256; ++a) {
        const char one[] = {static_cast<char>(a)};
        ASSERT_TRUE(agrees(std::string_view(one, 1))) << a;
        for (int b = 0; b < 256; ++b) {
            const char two[] = {static_cast<char>(a), static_cast<char>(b)};
            ASSERT_TRUE(agrees(std::string_view(two, 2))) << a << ' ' << b;
            for (int c = 0; c < 256; ++c) {
                const char three[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                ASSERT_TRUE(agrees(std::string_view(three, 3))) << a << ' ' << b << ' ' << c;
            }
            if (a < 0xF0 || a > 0xF4) continue;
            for (int c : {0x00, 0x7F, 0x80, 0xBF, 0xC0}) {
                for (int d : {0x00, 0x7F, 0x80, 0xBF, 0xC0}) {
                    const char four[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                                         static_cast<char>(d)};
                    ASSERT_TRUE(agrees(std::string_view(four, 4))) << a << ' ' << b << ' ' << c << ' ' << d;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ombly::text

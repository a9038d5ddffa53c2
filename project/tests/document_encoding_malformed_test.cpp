// How each legacy decoder reads sequences it rejects: how many replacements it writes and
// which bytes it reads again, so that one bad byte never swallows the text after it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "document_file/document_encoding.h"

namespace ombly::project {
namespace {

constexpr std::string_view R = "\xEF\xBF\xBD";  // U+FFFD

struct DecodingCase {
    DocumentEncoding encoding;
    std::string bytes;
    std::string lossy;  // the lossy text; a strict decoding succeeds only when it holds no U+FFFD
};

std::string operator+(std::string_view a, std::string_view b) { return std::string(a).append(b); }

const DecodingCase kCases[] = {
    // gb18030 (GBK decodes the same way)
    {DocumentEncoding::Gbk, "\x80", "\xE2\x82\xAC"},
    {DocumentEncoding::Gbk, "\x81\x40", "\xE4\xB8\x82"},
    {DocumentEncoding::Gbk, "a\x81", "a" + R},                  // a lead cut short by the end
    {DocumentEncoding::Gbk, "\x81\x30", std::string(R)},        // so is a four-byte start, once
    {DocumentEncoding::Gbk, "\x81\x30\x81", std::string(R)},
    {DocumentEncoding::Gbk, "\x81\x30\x81\x41", R + "0\xE4\xB8\x84"},  // bad fourth byte: 30 81 41 read again
    {DocumentEncoding::Gbk, "\x81\x30\x7F", R + "0\x7F"},      // bad third byte: 30 7F read again
    {DocumentEncoding::Gbk, "\x81\x7F", R + "\x7F"},           // an ASCII second byte is read again
    {DocumentEncoding::Gbk, "\x81\xFF" "a", R + "a"},          // any other bad second byte is taken
    {DocumentEncoding::Gbk, "\xFF", std::string(R)},
    {DocumentEncoding::Gb18030, "\x81\x30\x81\x30", "\xC2\x80"},
    {DocumentEncoding::Gb18030, "\x81\x35\xF4\x37", "\xEE\x9F\x87"},       // the one pointer outside the ranges
    {DocumentEncoding::Gb18030, "\x84\x31\xA4\x39", "\xEF\xBF\xBF"},       // the last BMP pointer
    {DocumentEncoding::Gb18030, "\x84\x31\xA5\x30" "a", R + "a"},          // past it: one error for four bytes
    {DocumentEncoding::Gb18030, "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},
    {DocumentEncoding::Gb18030, "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"},
    {DocumentEncoding::Gb18030, "\xE3\x32\x9A\x36", std::string(R)},
    // Big5
    {DocumentEncoding::Big5, "\xA4\x40", "\xE4\xB8\x80"},
    {DocumentEncoding::Big5, "\x88\x62\x88\x64", "\xC3\x8A\xCC\x84\xC3\x8A\xCC\x8C"},  // letter + combining mark
    {DocumentEncoding::Big5, "\x88\xA3\x88\xA5", "\xC3\xAA\xCC\x84\xC3\xAA\xCC\x8C"},
    {DocumentEncoding::Big5, "\x87\x45", "\xF0\xA7\x89\xA7"},  // HKSCS, above the BMP
    {DocumentEncoding::Big5, "\xA4\x7F", R + "\x7F"},
    {DocumentEncoding::Big5, "\xA4\x80" "a", R + "a"},
    {DocumentEncoding::Big5, "\x80\xFF", R + R},
    {DocumentEncoding::Big5, "\xA4", std::string(R)},
    // Shift_JIS
    {DocumentEncoding::ShiftJis, "\x80\xB1", "\xC2\x80\xEF\xBD\xB1"},  // 80 as itself, half-width katakana
    {DocumentEncoding::ShiftJis, "\x82\xA0", "\xE3\x81\x82"},
    {DocumentEncoding::ShiftJis, "\xF0\x40\xF9\xFC", "\xEE\x80\x80\xEE\x9D\x97"},  // the user-defined area
    {DocumentEncoding::ShiftJis, "\x82\x7F", R + "\x7F"},
    {DocumentEncoding::ShiftJis, "\x82\xFD", std::string(R)},
    {DocumentEncoding::ShiftJis, "\xA0\xFD\xFE\xFF", R + R + R + R},
    {DocumentEncoding::ShiftJis, "\x82", std::string(R)},
    // EUC-JP
    {DocumentEncoding::EucJp, "\x8E\xB1", "\xEF\xBD\xB1"},
    {DocumentEncoding::EucJp, "\xA4\xA2", "\xE3\x81\x82"},
    {DocumentEncoding::EucJp, "\x8F\xA2\xAF", "\xCB\x98"},      // JIS X 0212
    {DocumentEncoding::EucJp, "\x8E\xE0", std::string(R)},     // a byte that could be second is taken
    {DocumentEncoding::EucJp, "\x8E\x41", R + "A"},
    {DocumentEncoding::EucJp, "\xA4\x80", std::string(R)},     // only ASCII is read again
    {DocumentEncoding::EucJp, "\x8E\x8E\xB1", R + R},         // 8E 8E fails whole, B1 ends alone
    {DocumentEncoding::EucJp, "\x8F\xA2", std::string(R)},
    {DocumentEncoding::EucJp, "\x8F\xA2\x41", R + "A"},
    {DocumentEncoding::EucJp, "\x8F\x41", R + "A"},
    {DocumentEncoding::EucJp, "\xA4", std::string(R)},
    // EUC-KR
    {DocumentEncoding::EucKr, "\xB0\xA1\x81\x41", "\xEA\xB0\x80\xEA\xB0\x82"},
    {DocumentEncoding::EucKr, "\x81\x40", R + "@"},
    {DocumentEncoding::EucKr, "\xC9\xA1" "a", R + "a"},       // the user-defined row has no characters
    {DocumentEncoding::EucKr, "\x80\xFF", R + R},
    {DocumentEncoding::EucKr, "\xB0", std::string(R)},
    // single-byte
    {DocumentEncoding::Windows1250, "\x8A", "\xC5\xA0"},
    {DocumentEncoding::Windows1251, "\xC0\x98", "\xD0\x90\xC2\x98"},
    {DocumentEncoding::Windows1252, "\x80\x81", "\xE2\x82\xAC\xC2\x81"},
    {DocumentEncoding::Koi8R, "\xC1", "\xD0\xB0"},
};

TEST(LegacyDecoding, MalformedSequencesAreReplacedOrRefusedWhole) {
    for (const DecodingCase& c : kCases) {
        const std::string name = std::string(document_encoding_label(c.encoding)) + " case " + ::testing::PrintToString(c.bytes);
        auto lossy = decode_document_text_lossy(c.encoding, c.bytes);
        ASSERT_TRUE(lossy) << name;
        EXPECT_EQ(*lossy, c.lossy) << name;
        auto strict = decode_document_text(c.encoding, c.bytes);
        const bool clean = c.lossy.find(R) == std::string::npos;
        ASSERT_EQ(static_cast<bool>(strict), clean) << name;
        if (clean) {
            EXPECT_EQ(*strict, c.lossy) << name;
        } else {
            EXPECT_EQ(strict.error().text, "Document contains invalid bytes for the selected encoding") << name;
        }
    }
}

// Every byte above ASCII followed by a line end, which no encoding takes as a second byte:
// the line end always survives.
TEST(LegacyDecoding, NoLeadSwallowsTheLineEndAfterIt) {
    for (int member = static_cast<int>(DocumentEncoding::Gbk); member <= static_cast<int>(DocumentEncoding::Koi8R); ++member) {
        const auto encoding = static_cast<DocumentEncoding>(member);
        for (int lead = 0x80; lead < 0x100; ++lead) {
            const std::string bytes{static_cast<char>(lead), '\n'};
            auto lossy = decode_document_text_lossy(encoding, bytes);
            ASSERT_TRUE(lossy);
            EXPECT_TRUE(lossy->ends_with("\n")) << document_encoding_label(encoding) << " lead " << lead;
        }
    }
}

}  // namespace
}  // namespace ombly::project

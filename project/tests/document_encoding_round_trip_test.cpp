// Every character that a legacy encoder writes reads back as itself, but for the few that
// the encodings write through a stand-in.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/text/utf8.h"
#include "document_file/document_encoding.h"
#include "document_file/legacy_encodings/encoding_indexes.h"

namespace ombly::project {
namespace {

std::string utf8_of(char32_t c) {
    std::string out;
    text::append_utf8(out, c);
    return out;
}

// Characters written through another's bytes, and what those bytes read back as.
const std::map<char32_t, char32_t> kJapaneseStandIns{{0x00A5, 0x5C}, {0x203E, 0x7E}, {0x2212, 0xFF0D}};
const std::map<char32_t, char32_t> kGbPrivateUse{
    {0xE78D, 0xFE10}, {0xE78E, 0xFE12}, {0xE78F, 0xFE11}, {0xE790, 0xFE13}, {0xE791, 0xFE14}, {0xE792, 0xFE15},
    {0xE793, 0xFE16}, {0xE794, 0xFE17}, {0xE795, 0xFE18}, {0xE796, 0xFE19}, {0xE81E, 0x9FB4}, {0xE826, 0x9FB5},
    {0xE82B, 0x9FB6}, {0xE82C, 0x9FB7}, {0xE832, 0x9FB8}, {0xE843, 0x9FB9}, {0xE854, 0x9FBA}, {0xE864, 0x9FBB},
};

struct RoundTrip {
    DocumentEncoding encoding;
    const std::map<char32_t, char32_t>* stand_ins;
    int least_written;  // how many characters of the BMP the encoding writes, at least
};

// The generated tables cover each index's whole pointer space.
TEST(LegacyIndexes, CoverEachWholePointerSpace) {
    EXPECT_EQ(legacy::index_gb18030().size(), 23940u);
    EXPECT_EQ(legacy::index_gb18030_ranges().size(), 2 * 207u);
    EXPECT_EQ(legacy::index_big5().size(), 19782u);
    EXPECT_EQ(legacy::index_jis0208().size(), 11280u);
    EXPECT_EQ(legacy::index_jis0212().size(), 8836u);
    EXPECT_EQ(legacy::index_euc_kr().size(), 23940u);
    for (auto index : {legacy::index_windows_1250(), legacy::index_windows_1251(), legacy::index_windows_1252(),
                       legacy::index_koi8_r()}) {
        EXPECT_EQ(index.size(), 128u);
    }
}

TEST(LegacyRoundTrip, EveryWrittenCharacterOfTheBmpReadsBack) {
    const std::map<char32_t, char32_t> none;
    const RoundTrip trips[] = {
        {DocumentEncoding::Gbk, &kGbPrivateUse, 21800},      {DocumentEncoding::Gb18030, &kGbPrivateUse, 63000},
        {DocumentEncoding::Big5, &none, 13000},              {DocumentEncoding::ShiftJis, &kJapaneseStandIns, 7000},
        {DocumentEncoding::EucJp, &kJapaneseStandIns, 7000}, {DocumentEncoding::EucKr, &none, 17000},
        {DocumentEncoding::Windows1250, &none, 250},          {DocumentEncoding::Windows1251, &none, 250},
        {DocumentEncoding::Windows1252, &none, 250},          {DocumentEncoding::Koi8R, &none, 250},
    };
    for (const RoundTrip& trip : trips) {
        const std::string_view label = document_encoding_label(trip.encoding);
        int written = 0;
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            auto bytes = encode_document_text(trip.encoding, utf8_of(c));
            if (!bytes) continue;
            ++written;
            const auto stand_in = trip.stand_ins->find(c);
            const char32_t expected = stand_in == trip.stand_ins->end() ? c : stand_in->second;
            auto text = decode_document_text(trip.encoding, *bytes);
            ASSERT_TRUE(text) << label << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_EQ(*text, utf8_of(expected)) << label << " U+" << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_GE(written, trip.least_written) << label;
    }
}

// gb18030 writes every scalar value but U+E5E5; the whole range in one text goes both ways.
TEST(LegacyRoundTrip, Gb18030WritesEveryScalarValue) {
    std::string text;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xE5E5 || kGbPrivateUse.contains(c)) continue;
        text += utf8_of(c);
    }
    auto bytes = encode_document_text(DocumentEncoding::Gb18030, text);
    ASSERT_TRUE(bytes);
    auto back = decode_document_text(DocumentEncoding::Gb18030, *bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == text);
    EXPECT_FALSE(encode_document_text(DocumentEncoding::Gb18030, utf8_of(0xE5E5)));
}

// Big5 reads the HKSCS rows but writes only its own; a character it has twice is written
// where the standard says.
TEST(LegacyRoundTrip, Big5WritesOnlyFromItsOwnRows) {
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Big5, "\x87\x40"), utf8_of(0x43F0));
    EXPECT_FALSE(encode_document_text(DocumentEncoding::Big5, utf8_of(0x43F0)));
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Big5, utf8_of(0x200CC)), "\xC8\x7A");  // above the BMP
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Big5, utf8_of(0x2550)), "\xF9\xF9");   // its later pointer
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Big5, utf8_of(0x5341)), "\xA4\x51");
}

// Shift_JIS skips NEC's copy of the IBM extensions, which EUC-JP uses.
TEST(LegacyRoundTrip, JapaneseEncodersPickTheirOwnCopyOfTheIbmExtensions) {
    const std::string ibm = utf8_of(0x2170);  // small roman numeral one
    EXPECT_EQ(*encode_document_text(DocumentEncoding::ShiftJis, ibm), "\xFA\x40");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::EucJp, ibm), "\xFC\xF1");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::EucJp, utf8_of(0xFF71)), "\x8E\xB1");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::ShiftJis, utf8_of(0xFF71)), "\xB1");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::ShiftJis, "\xC2\x80"), "\x80");
    EXPECT_FALSE(encode_document_text(DocumentEncoding::EucJp, "\xC2\x80"));
}

}  // namespace
}  // namespace ombly::project

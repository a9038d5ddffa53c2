#include "document_file/document_encoding.h"

#include <gtest/gtest.h>

namespace ombly::project {
namespace {

TEST(DocumentEncoding, LabelsParseInAnyCaseWithWhiteSpaceAround) {
    const std::pair<std::optional<std::string>, std::string_view> cases[] = {
        {std::nullopt, "UTF-8"},
        {"  Utf-8 \t", "UTF-8"},
        {"UTF8-BOM", "UTF-8 with BOM"},
        {"LATIN1", "Windows-1252"},
        {"ISO-8859-1", "Windows-1252"},
        {"SHIFT_JIS", "Shift JIS"},
        {"\xE3\x80\x80utf16le\xC2\xA0", "UTF-16 LE"},
        {"cp949", "EUC-KR"},
    };
    for (const auto& [label, expected] : cases) {
        auto parsed = parse_document_encoding(label);
        ASSERT_TRUE(parsed) << label.value_or("<none>");
        EXPECT_EQ(document_encoding_label(*parsed), expected);
    }
}

TEST(DocumentEncoding, EveryLabelParsesBackToItsMember) {
    for (int i = 0; i < 16; ++i) {
        const auto member = static_cast<DocumentEncoding>(i);
        std::string label(document_encoding_label(member));
        auto parsed = parse_document_encoding(label);
        ASSERT_TRUE(parsed) << label;
        EXPECT_EQ(*parsed, member);
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(parse_document_encoding(label)) << label;
    }
}

TEST(DocumentEncoding, UnknownLabelsAreRefused) {
    for (std::string label : {"", "   ", "utf_8", "UTF-32", "ISO-8859-2", "x-user-defined"}) {
        auto parsed = parse_document_encoding(label);
        ASSERT_FALSE(parsed) << label;
        EXPECT_EQ(parsed.error().kind, DocumentIoErrorKind::InvalidInput);
        EXPECT_EQ(parsed.error().text, "Unsupported document encoding");
    }
}

TEST(DocumentEncoding, DecodingDropsOnlyTheMemberOwnMark) {
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Utf8, "\xEF\xBB\xBF" "A"), "A");
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Utf16Le, std::string("\xFF\xFE\x41\0", 4)), "\xEF\xBB\xBF" "A");
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Utf16LeWithBom, std::string("\xFF\xFE\x41\0", 4)), "A");
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Utf16Be, std::string("\xD8\x3D\xDE\x00", 4)), "\xF0\x9F\x98\x80");
}

TEST(DocumentEncoding, StrictDecodingFailsWholeAndLossyReplaces) {
    auto strict = decode_document_text(DocumentEncoding::Utf16LeWithBom, "\xFF\xFE\x41");
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().kind, DocumentIoErrorKind::InvalidData);
    EXPECT_EQ(strict.error().text, "Document contains invalid bytes for the selected encoding");
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::Utf16LeWithBom, "\xFF\xFE\x41"), "\xEF\xBF\xBD");
    EXPECT_FALSE(decode_document_text(DocumentEncoding::Utf8, "a\xC3"));
    EXPECT_FALSE(decode_document_text(DocumentEncoding::Utf8, "\xED\xA0\x80"));  // a surrogate
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::Utf8, "a\xF0\x9F\x98z"), "a\xEF\xBF\xBDz");
    EXPECT_FALSE(decode_document_text(DocumentEncoding::Utf16Le, std::string("\x00\xDC", 2)));  // lone low half
}

TEST(DocumentEncoding, EncodingWritesTheMarkAndSurrogatePairs) {
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Utf8WithBom, ""), "\xEF\xBB\xBF");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Utf8WithBom, "\xEF\xBB\xBFx"), "\xEF\xBB\xBF\xEF\xBB\xBFx");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Utf16Be, "\xF0\x9F\x98\x80"), std::string("\xD8\x3D\xDE\x00", 4));
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Utf16LeWithBom, "\xF0\x9F\x98\x80"),
              std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6));
}

TEST(DocumentEncoding, DetectionFollowsMarksThenUtf8) {
    EXPECT_EQ(*detect_document_encoding(""), DocumentEncoding::Utf8);
    EXPECT_EQ(*detect_document_encoding("\xFF\xFE"), DocumentEncoding::Utf16LeWithBom);
    EXPECT_EQ(*detect_document_encoding("\xFE\xFF"), DocumentEncoding::Utf16BeWithBom);
    EXPECT_EQ(*detect_document_encoding("\xEF\xBB\xBFx"), DocumentEncoding::Utf8WithBom);
    EXPECT_EQ(*detect_document_encoding("\xD0\x9F\xD1\x80\xD0\xB8"), DocumentEncoding::Utf8);
    auto utf32 = detect_document_encoding(std::string("\xFF\xFE\0\0\x41\0\0\0", 8));
    ASSERT_FALSE(utf32);
    EXPECT_EQ(utf32.error().text, "Document contains invalid bytes for the selected encoding");
}

TEST(DocumentEncoding, LegacyEncodersWriteOnlyWhatTheEncodingHas) {
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Windows1252, "\xC3\xA9"), "\xE9");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Gbk, "\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Gb18030, "\xE2\x82\xAC"), "\xA2\xE3");
    EXPECT_EQ(*encode_document_text(DocumentEncoding::Gb18030, "\xF0\x9F\x98\x80"), "\x94\x39\xFC\x36");
    for (auto [member, text] : std::initializer_list<std::pair<DocumentEncoding, std::string_view>>{
             {DocumentEncoding::Koi8R, "\xC3\xA9"},              // é
             {DocumentEncoding::Gbk, "\xF0\x9F\x98\x80"},        // an emoji: only four-byte gb18030 has it
             {DocumentEncoding::Gb18030, "\xEE\x97\xA5"},        // U+E5E5, which gb18030 refuses
             {DocumentEncoding::ShiftJis, "ok \xE4\xB8\x82"},    // U+4E02, not in JIS X 0208
             {DocumentEncoding::EucKr, "\xC3\xA9"},
             {DocumentEncoding::Windows1251, "a\xC3\xA9"}}) {
        auto encoded = encode_document_text(member, text);
        ASSERT_FALSE(encoded) << document_encoding_label(member);
        EXPECT_EQ(encoded.error().kind, DocumentIoErrorKind::InvalidData);
        EXPECT_EQ(encoded.error().text, "Document contains characters unavailable in the selected encoding");
    }
}

TEST(DocumentEncoding, LegacyDecodingIsStrictOrLossyAsAsked) {
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Windows1252, "caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Gbk, "\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Gbk, "\x94\x39\xFC\x36"), "\xF0\x9F\x98\x80");
    // A legacy member never drops a mark: EF BB BF in windows-1252 is three letters.
    EXPECT_EQ(*decode_document_text(DocumentEncoding::Windows1252, "\xEF\xBB\xBF"), "\xC3\xAF\xC2\xBB\xC2\xBF");
    auto strict = decode_document_text(DocumentEncoding::ShiftJis, "ok\x82");
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().kind, DocumentIoErrorKind::InvalidData);
    EXPECT_EQ(strict.error().text, "Document contains invalid bytes for the selected encoding");
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::ShiftJis, "ok\x82"), "ok\xEF\xBF\xBD");
}

TEST(DocumentEncoding, DetectionChoosesGbkOrGb18030ByWhatGbkCanWrite) {
    const std::pair<std::string, DocumentEncoding> cases[] = {
        {"\xD6\xD0\xCE\xC4", DocumentEncoding::Gbk},
        {"price \x80 5", DocumentEncoding::Gbk},                         // the euro, which GBK writes as 80
        {"\xD6\xD0 \x81\x30\x81\x30", DocumentEncoding::Gb18030},   // U+0080 exists only in four bytes
        {"\x94\x39\xFC\x36", DocumentEncoding::Gb18030},
        {"\x84\x31\x82\x36", DocumentEncoding::Gbk},  // U+FE10 in four bytes; GBK writes it in two
    };
    for (const auto& [bytes, expected] : cases) {
        auto detected = detect_document_encoding(bytes);
        ASSERT_TRUE(detected) << bytes;
        EXPECT_EQ(*detected, expected) << bytes;
        auto with_text = detect_and_decode_document_text(bytes);
        ASSERT_TRUE(with_text);
        EXPECT_EQ(with_text->encoding, expected);
        EXPECT_EQ(with_text->text, *decode_document_text(expected, bytes));
    }
}

// Detection learns whether GBK can write the text while it decodes; that must be the same
// answer as encoding the decoded text with the GBK encoder, for every four-byte character
// of the BMP (the two-byte ones are GBK's own).
TEST(DocumentEncoding, DetectionAgreesWithTheGbkEncoderOnEveryFourByteCharacter) {
    for (int pointer = 0; pointer <= 39419; ++pointer) {
        const std::string bytes{static_cast<char>(0x81 + pointer / 12600), static_cast<char>(0x30 + pointer / 1260 % 10),
                                static_cast<char>(0x81 + pointer / 10 % 126), static_cast<char>(0x30 + pointer % 10)};
        auto text = decode_document_text(DocumentEncoding::Gb18030, bytes);
        ASSERT_TRUE(text) << pointer;
        const DocumentEncoding expected =
            encode_document_text(DocumentEncoding::Gbk, *text) ? DocumentEncoding::Gbk : DocumentEncoding::Gb18030;
        auto detected = detect_document_encoding(bytes);
        ASSERT_TRUE(detected) << pointer;
        ASSERT_EQ(*detected, expected) << pointer;
    }
}

// The same agreement for every two-byte sequence, where the trial assumes GBK's table has
// the character (bar U+E5E5) without asking the encoder.
TEST(DocumentEncoding, DetectionAgreesWithTheGbkEncoderOnEveryTwoByteSequence) {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            auto text = decode_document_text(DocumentEncoding::Gb18030, bytes);
            if (!text || decode_document_text(DocumentEncoding::Utf8, bytes)) continue;
            const DocumentEncoding expected =
                encode_document_text(DocumentEncoding::Gbk, *text) ? DocumentEncoding::Gbk : DocumentEncoding::Gb18030;
            auto detected = detect_document_encoding(bytes);
            ASSERT_TRUE(detected) << lead << " " << trail;
            ASSERT_EQ(*detected, expected) << lead << " " << trail;
        }
    }
}

TEST(DocumentEncoding, DetectionFailsWhenNeitherUtf8NorGb18030Decodes) {
    // Windows-1252 text whose accented letters do not pair up as gb18030, and a stray FF.
    for (std::string bytes : {std::string("caf\xE9"), std::string("\xE9t\xE9"), std::string("a\xFF")}) {
        auto detected = detect_document_encoding(bytes);
        ASSERT_FALSE(detected) << bytes;
        EXPECT_EQ(detected.error().kind, DocumentIoErrorKind::InvalidData);
        EXPECT_EQ(detected.error().text, "Document contains invalid bytes for the selected encoding");
        EXPECT_FALSE(detect_and_decode_document_text(bytes));
    }
    // A member chosen by its mark decodes strictly: the text behind it must fit.
    EXPECT_EQ(*detect_document_encoding("\xFF\xFE\x41"), DocumentEncoding::Utf16LeWithBom);
    EXPECT_FALSE(detect_and_decode_document_text("\xFF\xFE\x41"));
}

TEST(DocumentEncoding, Utf16ErrorsFollowTheStandardCount) {
    // A high half cut short by the end shares one replacement with the odd byte after it.
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::Utf16Be, "\xD8\x3D\x41"), "\xEF\xBF\xBD");
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::Utf16Be, "\xD8\x3D\xD8\x3D\x41"),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(*decode_document_text_lossy(DocumentEncoding::Utf16Le, std::string("\x41\x00\x3D\xD8\x42\x00", 6)),
              "A\xEF\xBF\xBD" "B");
}

}  // namespace
}  // namespace ombly::project

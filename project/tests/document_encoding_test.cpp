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

}  // namespace
}  // namespace ombly::project

namespace ombly::project {
namespace {

TEST(DocumentEncoding, LegacyConversionsNotInThisBuildFailAsUnsupportedText) {
    auto decoded = decode_document_text(DocumentEncoding::Windows1252, "\xE9");
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, DocumentIoErrorKind::InvalidData);
    auto encoded = encode_document_text(DocumentEncoding::Koi8R, "x");
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.error().kind, DocumentIoErrorKind::InvalidData);
}

}  // namespace
}  // namespace ombly::project

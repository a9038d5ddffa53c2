// The legacy conversions next to the system's iconv, over the byte ranges and characters
// where glibc's tables and the Encoding Standard's agree. Where they differ (Microsoft's best
// fits, the HKSCS and ETEN rows, GB18030-2022's changes), the ranges below stop short.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document_file/document_encoding.h"

#include "base/text/utf8.h"

namespace ombly::project {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) ::iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when iconv rejects any of it.
    std::optional<std::string> convert(std::string_view input) {
        ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(input.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char* at = out.data();
        std::size_t out_left = out.size();
        if (::iconv(handle_, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
            return std::nullopt;
        }
        if (::iconv(handle_, nullptr, nullptr, &at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
        out.resize(out.size() - out_left);
        return out;
    }

private:
    iconv_t handle_;
};

struct DecodeRange {
    DocumentEncoding encoding;
    const char* iconv_name;
    int first_lead;
    int last_lead;
    bool single_bytes;  // also compare the bytes 0x80..0xFF alone
    int least_compared;
};

const DecodeRange kDecodeRanges[] = {
    {DocumentEncoding::Gbk, "GBK", 0x81, 0xFE, false, 21000},
    {DocumentEncoding::ShiftJis, "CP932", 0x81, 0xFC, true, 7000},
    {DocumentEncoding::EucKr, "CP949", 0x81, 0xFE, false, 17000},
    {DocumentEncoding::Big5, "BIG5", 0xA4, 0xC5, false, 5000},  // the common characters, first level
    {DocumentEncoding::Big5, "BIG5", 0xC9, 0xF8, false, 7000},  // and second level
    {DocumentEncoding::EucJp, "EUC-JP", 0xB0, 0xF4, false, 6000},  // the kanji rows
    {DocumentEncoding::Windows1250, "CP1250", 0, -1, true, 120},
    {DocumentEncoding::Windows1251, "CP1251", 0, -1, true, 127},
    {DocumentEncoding::Windows1252, "CP1252", 0, -1, true, 120},
    {DocumentEncoding::Koi8R, "KOI8-R", 0, -1, true, 128},
};

// Every input that iconv decodes, ours decodes strictly to the same text.
int compare_decoding(DocumentEncoding encoding, Iconv& iconv, std::string_view input) {
    const std::optional<std::string> theirs = iconv.convert(input);
    if (!theirs) return 0;
    auto ours = decode_document_text(encoding, input);
    EXPECT_TRUE(ours) << ::testing::PrintToString(std::string(input));
    if (ours) {
        EXPECT_EQ(*ours, *theirs) << ::testing::PrintToString(std::string(input));
    }
    return 1;
}

TEST(LegacyEncodingNextToIconv, DecodesAsIconvWhereTheTablesAgree) {
    for (const DecodeRange& range : kDecodeRanges) {
        Iconv iconv("UTF-8", range.iconv_name);
        ASSERT_TRUE(iconv.ok()) << range.iconv_name;
        int compared = 0;
        for (int byte = 0x80; range.single_bytes && byte < 0x100; ++byte) {
            compared += compare_decoding(range.encoding, iconv, std::string(1, static_cast<char>(byte)));
        }
        for (int lead = range.first_lead; lead <= range.last_lead; ++lead) {
            for (int trail = 0x40; trail < 0x100; ++trail) {
                compared += compare_decoding(range.encoding, iconv,
                                             std::string{static_cast<char>(lead), static_cast<char>(trail)});
            }
        }
        EXPECT_GE(compared, range.least_compared) << range.iconv_name;
    }
}

TEST(LegacyEncodingNextToIconv, Gb18030FourByteSequencesOfTheBmp) {
    Iconv iconv("UTF-8", "GB18030");
    ASSERT_TRUE(iconv.ok());
    int compared = 0;
    for (int pointer = 0; pointer <= 39419; ++pointer) {
        const std::string bytes{static_cast<char>(0x81 + pointer / 12600), static_cast<char>(0x30 + pointer / 1260 % 10),
                                static_cast<char>(0x81 + pointer / 10 % 126), static_cast<char>(0x30 + pointer % 10)};
        compared += compare_decoding(DocumentEncoding::Gb18030, iconv, bytes);
    }
    EXPECT_GE(compared, 39000);
}

// UTF-8 validity at the edges of the two- and three-byte forms (overlong forms, surrogates,
// bad or missing continuation bytes) is glibc's too.
TEST(LegacyEncodingNextToIconv, Utf8ValidityAtTheEdgesOfTheShortForms) {
    Iconv iconv("UTF-8", "UTF-8");
    ASSERT_TRUE(iconv.ok());
    std::vector<std::string> inputs;
    for (int lead = 0xC0; lead <= 0xDF; ++lead) {
        for (int second = 0; second < 0x100; ++second) inputs.push_back({static_cast<char>(lead), static_cast<char>(second), 'a'});
    }
    for (int lead = 0xE0; lead <= 0xEF; ++lead) {
        for (int second = 0x70; second <= 0xC0; ++second) {
            for (int third : {0x41, 0x80, 0xBF, 0xC0}) {
                inputs.push_back({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
                inputs.push_back({'a', static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
            }
        }
    }
    for (const std::string& input : inputs) {
        EXPECT_EQ(static_cast<bool>(decode_document_text(DocumentEncoding::Utf8, input)),
                  static_cast<bool>(iconv.convert(input)))
            << ::testing::PrintToString(input);
    }
}

std::string utf8_of(char32_t c) {
    std::string out;
    text::append_utf8(out, c);
    return out;
}

// Encoders whose choice among duplicate mappings is the same in both: every character of the
// Basic Multilingual Plane that iconv writes, ours writes to the same bytes.
TEST(LegacyEncodingNextToIconv, EncodesAsIconvWhereTheTablesAgree) {
    const std::pair<DocumentEncoding, const char*> encoders[] = {
        {DocumentEncoding::Gbk, "GBK"},           {DocumentEncoding::Gb18030, "GB18030"},
        {DocumentEncoding::EucKr, "CP949"},       {DocumentEncoding::Windows1250, "CP1250"},
        {DocumentEncoding::Windows1251, "CP1251"}, {DocumentEncoding::Windows1252, "CP1252"},
        {DocumentEncoding::Koi8R, "KOI8-R"},
    };
    for (const auto& [encoding, name] : encoders) {
        Iconv iconv(name, "UTF-8");
        ASSERT_TRUE(iconv.ok()) << name;
        int compared = 0;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            // Surrogates are not characters; the standard's gb18030 refuses U+E5E5 on purpose.
            if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xE5E5) continue;
            const std::string text = utf8_of(c);
            const std::optional<std::string> theirs = iconv.convert(text);
            if (!theirs) continue;
            ++compared;
            auto ours = encode_document_text(encoding, text);
            ASSERT_TRUE(ours) << name << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_EQ(*ours, *theirs) << name << " U+" << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_GE(compared, 120) << name;
    }
}

}  // namespace
}  // namespace ombly::project

// The one Base64 codec: the RFC 4648 test vectors, every byte value through a round trip, and
// the strict decoder's refusals (each caller relies on them: the remote host's chunks and
// events, the workspace file layer, the update key and signature).
#include <gtest/gtest.h>

#include <string>

#include "platform/encoding/base64.h"

namespace ombly::platform::encoding {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const struct {
        std::string bytes;
        std::string text;
    } vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"hi", "aGk="}, {"hid", "aGlk"},
        {std::string("\xfb\xff", 2), "+/8="},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(encode_base64(v.bytes), v.text);
        auto decoded = decode_base64(v.text);
        ASSERT_TRUE(decoded.ok()) << v.text << ": " << decoded.error().description;
        EXPECT_EQ(*decoded, v.bytes);
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 255u, 256u}) {
        EXPECT_EQ(*decode_base64(encode_base64(all.substr(0, n))), all.substr(0, n)) << n;
    }
    for (const std::string& bytes : {std::string("\x00\xff\x10", 3), std::string(3, '\0')}) {
        EXPECT_EQ(*decode_base64(encode_base64(bytes)), bytes);
    }
}

TEST(Base64, TheDecoderRefusesAnythingButCanonicalPaddedText) {
    const struct {
        const char* text;
        const char* description;
    } cases[] = {
        {"aGk", "Invalid Base64 length"},
        {"Zg=", "Invalid Base64 length"},
        {"Zg==\n", "Invalid Base64 length"},
        {"Zm9vYg", "Invalid Base64 length"},
        {"aG==x===", "Invalid Base64 padding"},
        {"Zm9=vYg=", "Invalid Base64 padding"},
        {"Zm8=Zm8=", "Invalid Base64 padding"},
        {"aG=k", "Invalid Base64 padding"},
        {"a===", "Invalid Base64 padding"},
        {"====", "Invalid Base64 padding"},
        {"aGk-", "Invalid Base64 character"},
        {"Zm_v", "Invalid Base64 character"},
        {"Zm 8", "Invalid Base64 character"},
        {"Zm8\xc3", "Invalid Base64 character"},
        {"aGl=", "Invalid Base64 trailing bits"},
        {"aGj=", "Invalid Base64 trailing bits"},
        {"Zh==", "Invalid Base64 trailing bits"},
    };
    for (const auto& c : cases) {
        auto decoded = decode_base64(c.text);
        ASSERT_FALSE(decoded.ok()) << c.text;
        EXPECT_EQ(decoded.error().description, c.description) << c.text;
    }
}

}  // namespace
}  // namespace ombly::platform::encoding

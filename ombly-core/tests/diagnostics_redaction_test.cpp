#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diagnostics/redaction.h"

namespace ombly::diagnostics {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

class RedactText : public ::testing::TestWithParam<Case> {};

TEST_P(RedactText, ReplacesSecretsAndHomeFolders) {
    EXPECT_EQ(redact_text(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactText,
    ::testing::Values(
        Case{"nothing to see here, 42 = 7", "nothing to see here, 42 = 7"},
        Case{"Authorization: Bearer abc.def", "Authorization=<redacted>"},
        Case{"AUTHORIZATION = basic dXNlcjpwdw==; next", "AUTHORIZATION=<redacted>; next"},
        Case{"{\"password\": \"hunter2\", \"user\": \"me\"}", "{\"password=<redacted>, \"user\": \"me\"}"},
        Case{"{\"apiKey\":\"v\\\"al\"} tail", "{\"apiKey=<redacted>} tail"},
        Case{"{\\\"token\\\":\\\"abc\\\"}", "{\\\"token=<redacted>}"},
        Case{"password=\"never closed", "password=<redacted>"},
        Case{"secret='x y' rest", "secret=<redacted> rest"},
        Case{"token=abc,def", "token=<redacted>,def"},
        Case{"tokenizer=abc", "tokenizer=abc"},
        Case{"x-token=abc", "x-token=<redacted>"},
        Case{"mytoken=abc", "mytoken=abc"},
        Case{"\xC3\xA9token=abc", "\xC3\xA9token=abc"},  // a non-ASCII letter joins the word
        Case{"refresh_token: abc", "refresh_token=<redacted>"},
        Case{"https://h/p?x=1&token=abc&y=2#f", "https://h/p?x=1&token=<redacted>&y=2#f"},
        Case{"https://h/p?key=abc#frag", "https://h/p?key=<redacted>#frag"},
        Case{"use ghp_abcdefgh1234 now", "use <redacted> now"},
        Case{"use ghp_abc now", "use ghp_abc now"},
        Case{"GITHUB_PAT_11AAAAAAAA_bbbb", "<redacted>"},
        Case{"key sk-proj-abcdefgh-123.", "key <redacted>."},
        Case{"sk-abcdefgh\xC3\xA9", "sk-abcdefgh\xC3\xA9"},
        Case{"sk-abcdefgh-\xC3\xA9", "<redacted>\xC3\xA9"},
        Case{"open /home/alice/src/x.txt", "open <HOME>/src/x.txt"},
        Case{"/Users/bob", "<HOME>"},
        Case{"c:\\users\\Jane Doe\\file", "<HOME> Doe\\file"},
        Case{"password\xE3\x80\x80=\xE3\x80\x80secret value", "password=<redacted> value"},
        Case{"password=\"a\"token=b", "password=<redacted>token=<redacted>"},
        Case{"token=a;secret=b", "token=<redacted>;secret=<redacted>"},
        Case{"sk-abcdefgh-sk-ijklmnop", "<redacted>"},
        Case{"token=a,\xC3\xA9token=b", "token=<redacted>,\xC3\xA9token=b"}));

TEST(RedactText, DenseNearMissesStayUnchanged) {
    // Every key is glued to a letter, so none is a key; each value would run to the end.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "xtoken=xsk-";
    EXPECT_EQ(redact_text(text), text);
}

TEST(RedactText, InvalidUtf8IsKeptByteForByte) {
    const std::string text("caf\xC3 \xFF token=\xFF\xFE end");
    EXPECT_EQ(redact_text(text), std::string("caf\xC3 \xFF token=<redacted> end"));
}

TEST(RedactText, PosixHomeOutsideHomeFoldersIsReplaced) {
    // HOME is read once per process; whatever it is, a path under it loses that prefix.
    const char* home = std::getenv("HOME");
    if (home == nullptr || std::string(home).size() < 2 || home[0] != '/') GTEST_SKIP() << "no HOME";
    const std::string base(home);
    EXPECT_EQ(redact_text("at " + base + "/work/file"), "at <HOME>/work/file");
    const bool under_home_folders = base.rfind("/home/", 0) == 0 || base.rfind("/Users/", 0) == 0;
    if (!under_home_folders) {
        // Only the whole folder name counts: a longer name that starts like it stays.
        EXPECT_EQ(redact_text("at " + base + "suffix/file"), "at " + base + "suffix/file");
    }
}

TEST(RedactFieldValue, SensitiveKeysHideTheWholeValue) {
    EXPECT_EQ(redact_field_value("X-Api-Key", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("refresh_token", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("SessionCookie", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("tokens", "plain"), "plain");
    EXPECT_EQ(redact_field_value("tokens", "password=1"), "password=<redacted>");
}

}  // namespace
}  // namespace ombly::diagnostics

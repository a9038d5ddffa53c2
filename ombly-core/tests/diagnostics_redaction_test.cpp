#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "diagnostics/redaction.h"
#include "json/writer.h"
#include "workspace_fixture.h"

namespace ombly::diagnostics {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.input << '"'; }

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

// The user information of remote addresses carries passwords and access tokens.
const Case kUserInfoCases[] = {
    {"clone https://user:s3cr3t@host/r.git now", "clone https://<redacted>@host/r.git now"},
    {"ssh://bob:s3cr3t@host/x", "ssh://<redacted>@host/x"},
    {"HTTPS://User:S3cr3t@Host/x", "HTTPS://<redacted>@Host/x"},
    {"Ssh://Bob:S3cr3t@host", "Ssh://<redacted>@host"},
    {"https://u:p@[::1]:8443/x", "https://<redacted>@[::1]:8443/x"},
    {"https://alice@host/x", "https://<redacted>@host/x"},
    {"ssh://git@github.com/owner/repo.git", "ssh://<redacted>@github.com/owner/repo.git"},
    {"https://:only-a-password@host", "https://<redacted>@host"},
    {"https://me:p%40ss%3Aw0rd@host/x", "https://<redacted>@host/x"},
    {"https://me:p@ss@host/x", "https://<redacted>@host/x"},
    {"https://me:pw#1?@host/x", "https://<redacted>@host/x"},
    {"jdbc:mysql://admin:pw@db:3306/app", "jdbc:mysql://<redacted>@db:3306/app"},
    {"a https://u:p@h1/x, ftp://v:q@h2 and git+ssh://w@h3:22/y",
     "a https://<redacted>@h1/x, ftp://<redacted>@h2 and git+ssh://<redacted>@h3:22/y"},
    {"x://a@b://c@d", "x://<redacted>@b://<redacted>@d"},
    {"{\"url\":\"https://u:p@h/x\"}", "{\"url\":\"https://<redacted>@h/x\"}"},
    {"fetch 'https://u:p@h/x' failed", "fetch 'https://<redacted>@h/x' failed"},
    {"caf\xC3\xA9 https://u:p\xC3\xA9@h\xE3\x80\x80x@y", "caf\xC3\xA9 https://<redacted>@h\xE3\x80\x80x@y"},
    // A later rule never takes the "@" away and leaves part of the user information.
    {"https://x-access-token:ghp_abcdefgh1234@github.com/o/r", "https://<redacted>@github.com/o/r"},
    {"https://token:abc@host/r", "https://<redacted>@host/r"},
    {"https://u:pw,token=x@host/r", "https://<redacted>@host/r"},
    {"https://u:p@h/p?token=abc", "https://<redacted>@h/p?token=<redacted>"},
    // scp-like addresses: a password is hidden with its user name, a user name alone stays.
    {"user:pass@host:repo.git", "<redacted>@host:repo.git"},
    {"remote=user:pa:ss@[::1]:repo", "remote=<redacted>@[::1]:repo"},
    {"use me:p@ss@example.com:r", "use <redacted>@example.com:r"},
    {"git@github.com:owner/repo.git", "git@github.com:owner/repo.git"},
    // Not user information: each stays as it is.
    {"https://host/p@x", "https://host/p@x"},
    {"https://@host", "https://@host"},
    {"a https://u @h", "a https://u @h"},
    {"https://[::1]:8443/x", "https://[::1]:8443/x"},
    {"mail bob@example.com about https://example.com/x", "mail bob@example.com about https://example.com/x"},
    {"{\"url\":\"https://example.com\",\"author\":\"bob@example.com\"}",
     "{\"url\":\"https://example.com\",\"author\":\"bob@example.com\"}"},
    {"see <https://example.com>bob@example.com", "see <https://example.com>bob@example.com"},
    {"see <https://u:p@h>", "see <https://<redacted>@h>"},
    {"://u@h", "://u@h"},
    {"1://u@h", "1://u@h"},
    {"at 10:30 bob@host said", "at 10:30 bob@host said"},
    {"java.lang.Object@1b6d3586: x", "java.lang.Object@1b6d3586: x"},
    {"fetch https://redacted@host/x", "fetch https://redacted@host/x"},
};

class RedactUserInfo : public ::testing::TestWithParam<Case> {};

TEST_P(RedactUserInfo, HidesUserInformationOfAddresses) {
    EXPECT_EQ(redact_text(GetParam().input), GetParam().expected);
    // Redacted text is its own redaction: stored records stay canonical.
    EXPECT_EQ(redact_text(GetParam().expected), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RedactUserInfo, ::testing::ValuesIn(kUserInfoCases));

TEST(RedactUserInfo, TheCommandAnswersTheSameText) {
    Core core;
    for (const Case& c : kUserInfoCases) {
        json::Object payload;
        payload.append_new("text", json::Value(c.input));
        const json::Value answer =
            testing_support::call_core(core, "diagnostics.redactText", *json::write(json::Value(std::move(payload))));
        const json::Value* redacted = answer.at_pointer("/data/redacted");
        ASSERT_NE(redacted, nullptr) << c.input;
        EXPECT_EQ(redacted->as_string(), c.expected);
    }
}

TEST(RedactUserInfo, DenseAddressShapesStayLinear) {
    // Shapes that would make a scan that starts over at every candidate quadratic: long
    // schemes, authorities without "@", runs of ":" and "@" without a host after them.
    const std::string shapes[] = {"a.b+c-d", "x://", "x://y", "u:p", "u:p@", ":@", "x://u:p@[", "a:b@c:"};
    for (const std::string& shape : shapes) {
        std::string text;
        while (text.size() < 400000) text += shape;
        const std::string once = redact_text(text);
        EXPECT_EQ(redact_text(once), once) << shape;
    }
}

TEST(RedactFieldValue, SensitiveKeysHideTheWholeValue) {
    EXPECT_EQ(redact_field_value("X-Api-Key", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("refresh_token", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("SessionCookie", "plain"), "<redacted>");
    EXPECT_EQ(redact_field_value("tokens", "plain"), "plain");
    EXPECT_EQ(redact_field_value("tokens", "password=1"), "password=<redacted>");
}

// Each word, in any case and with "-" and "_" anywhere, also trailing; and keys that end
// in the same letter without the word.
TEST(RedactFieldValue, SensitiveKeysByEveryWord) {
    const std::pair<std::string_view, bool> cases[] = {
        {"db_password", true}, {"PASS_WORD_", true},  {"pass", false},          {"token", true},
        {"Access-Token__", true}, {"oken", false},     {"proxy_authorization", true}, {"station", false},
        {"client_secret", true}, {"secre_t", true},   {"target", false},        {"api_key", true},
        {"API-KEY", true},        {"key", false},      {"cookie", true},         {"module", false},
        {"", false},              {"__", false},       {"status", false},
    };
    for (const auto& [key, sensitive] : cases) EXPECT_EQ(is_sensitive_key(key), sensitive) << key;
}

}  // namespace
}  // namespace ombly::diagnostics

#include <gtest/gtest.h>

#include "logging/log_record.h"
#include "logging/log_redaction.h"

namespace ombly::logging {
namespace {

TEST(LogRedaction, FreeTextRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"Password : hunter2 and more", "Password=<redacted> and more"},
        {"GET /x?access_token=abc123&y=1#frag", "GET /x?access_token=<redacted>&y=1#frag"},
        {"a\r\nb\rc\nd", "a\\nb\\rc\\nd"},
        {"nothing to see here", "nothing to see here"},
        {"token ghp_abcdefghijkl done", "token <redacted> done"},
        {"clone https://alice:s3cr3t@example.com/repo.git now", "clone https://<redacted>@example.com/repo.git now"},
        {"see https://example.com/a/b?x=1", "see https://example.com/a/b?x=1"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(redact_log_text({}, input), expected) << input;
}

TEST(LogRedaction, LengthCapKeepsWholeCharacters) {
    const std::string exact(16384, 'a');
    EXPECT_EQ(redact_log_text({}, exact), exact);
    const std::string longer = std::string(16367, 'a') + "\xC3\xA9" + std::string(100, 'b');
    const std::string cut = redact_log_text({}, longer);
    EXPECT_EQ(cut, std::string(16367, 'a') + "\xE2\x80\xA6[truncated]");
}

TEST(LogRedaction, AbsolutePathsOnBothPlatforms) {
    const std::pair<std::string, std::string> cases[] = {
        {"open \"C:\\Program Files\\x.txt\" failed", "open <redacted_path> failed"},
        {"at D:\\work\\a.log", "at <redacted_path>"},
        {"at \\\\server\\share\\a", "at <redacted_path>"},
        {"read /var/lib/ombly/x.log failed", "read <redacted_path> failed"},
        {"path=/etc/passwd", "path=<redacted_path>"},
        {"relative a/b/c stays", "relative a/b/c stays"},
        {"url https://example.com/a/b stays", "url https://example.com/a/b stays"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(redact_absolute_paths(input), expected) << input;
}

TEST(LogRedaction, PathValuedKeysKeepTheirPath) {
    const ProfilePathPatterns profile = profile_path_patterns_for("/srv/profiles/alice");
    EXPECT_EQ(redact_field_value(profile, "directory", "/srv/profiles/alice/logs"), "<redacted_path>/logs");
    EXPECT_EQ(redact_field_value(profile, "effective_dir", "/var/log/ombly"), "/var/log/ombly");
    EXPECT_EQ(redact_field_value(profile, "other", "/var/log/ombly"), "<redacted_path>");
}

TEST(LogRedaction, SensitiveKeysBySubstring) {
    EXPECT_TRUE(is_sensitive_key("token_count"));
    EXPECT_TRUE(is_sensitive_key("session_cookie"));
    EXPECT_TRUE(is_sensitive_key("api_key"));
    EXPECT_FALSE(is_sensitive_key("apikey"));
    EXPECT_FALSE(is_sensitive_key("count"));
}

TEST(LogRedaction, RecordsApplyEveryRule) {
    const AppLogRecord record = build_log_record(AppLogLevel::Warn, "git.fetch", "fetch from /home/bob/repo failed",
                                                 {{"tokenCount", "12"}, {"remote", "https://bob:pw123@host/x"}}, {});
    EXPECT_EQ(record.message.find("/home/bob"), std::string::npos);
    EXPECT_EQ(record.fields.at("token_count"), "<redacted>");
    EXPECT_EQ(record.fields.at("remote").find("pw123"), std::string::npos);
}

}  // namespace
}  // namespace ombly::logging

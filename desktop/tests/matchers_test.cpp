// The glob, URL-pattern and semantic-version matchers behind the access tables.
#include <gtest/gtest.h>

#include "context/glob_pattern.h"
#include "context/semver.h"
#include "context/url_pattern.h"

namespace ombly::desktop {
namespace {

TEST(GlobPattern, MatchesLabelsAndPathsByLevel) {
    struct Case {
        const char* pattern;
        const char* subject;
        bool match;
    };
    const Case cases[] = {
        {"main", "main", true},          {"main", "main2", false},        {"workspace-*", "workspace-12", true},
        {"workspace-*", "workspace-", true}, {"workspace-*", "workspace", false}, {"plugin-web-*", "plugin-web-x", true},
        {"$APPDATA/*", "$APPDATA/a", true}, {"$APPDATA/*", "$APPDATA/a/b", false}, {"$APPDATA/**", "$APPDATA/a/b", true},
        {"**", "/any/where/at/all", true}, {"a?c", "abc", true},        {"a?c", "a/c", false},
        {"**/x/*.txt", "p/q/x/r.txt", true}, {"**/x/*.txt", "p/q/x/s/r.txt", false},
    };
    for (const Case& c : cases) {
        auto pattern = GlobPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(c.subject), c.match) << c.pattern << " ~ " << c.subject;
    }
    EXPECT_FALSE(GlobPattern::compile("a/***"));
}

TEST(UrlPattern, MatchesByComponentWithDefaultPorts) {
    struct Case {
        const char* pattern;
        const char* url;
        bool match;
    };
    const Case cases[] = {
        {"http://localhost:3000/**", "http://localhost:3000/api/x?y=1", true},
        {"http://localhost:3000/**", "http://localhost:3001/api", false},
        {"http://*:*/**", "http://example.com:8080/x", true},
        {"https://*:*/**", "https://example.com/", true},
        {"https://*:*/**", "http://example.com/", false},
        {"https://api.openai.com/**", "https://API.OpenAI.com/v1", true},
        {"https://api.openai.com/**", "https://api.openai.com:8443/v1", false},
        {"https://api.openai.com/**", "https://api.openai.com:443/v1", true},
        {"ombly-plugin://*/*", "ombly-plugin://my.plugin/index.html", true},
        {"ombly-plugin://*/*", "ombly://localhost/index.html", false},
        {"mailto:*", "mailto:someone@example.com", true},
        {"tel:*", "mailto:x", false},
        {"http://*", "http://example.com/a/b", true},
        {"http://*", "http://example.com:81/", false},
    };
    for (const Case& c : cases) {
        auto pattern = UrlPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(c.url), c.match) << c.pattern << " ~ " << c.url;
    }
    EXPECT_FALSE(UrlPattern::compile("no scheme"));
    EXPECT_FALSE(parse_url("relative/path"));
}

TEST(SemVer, OrdersByPrecedence) {
    auto v = [](const char* text) {
        auto parsed = parse_semver(text);
        EXPECT_TRUE(parsed) << text;
        return *parsed;
    };
    EXPECT_TRUE(v("0.6.7") > v("0.6.6"));
    EXPECT_TRUE(v("0.6.7") > v("0.6.7-rc.1"));
    EXPECT_TRUE(v("0.6.7") < v("0.7.0"));
    EXPECT_TRUE(v("0.6.7") < v("0.6.10"));
    EXPECT_TRUE(v("1.0.0-alpha") < v("1.0.0-alpha.1"));
    EXPECT_TRUE(v("1.0.0-alpha.1") < v("1.0.0-alpha.beta"));
    EXPECT_TRUE(v("1.0.0-beta.2") < v("1.0.0-beta.11"));
    EXPECT_EQ(compare(v("1.0.0+build.1"), v("1.0.0+other")), std::strong_ordering::equal);
    EXPECT_EQ(v("1.2.3-rc.1+b5").text(), "1.2.3-rc.1+b5");
    for (const char* bad : {"1.2", "01.2.3", "1.2.3-", "1.2.3-01", "a.b.c", "1.2.3.4", "99999999999999999999.0.0"})
        EXPECT_FALSE(parse_semver(bad)) << bad;
}

}  // namespace
}  // namespace ombly::desktop

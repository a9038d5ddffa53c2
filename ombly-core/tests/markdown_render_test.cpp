#include <gtest/gtest.h>

#include "core_fixture.h"
#include "markdown/render.h"
#include "markdown/sanitizer.h"
#include "json/writer.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

std::string render(const std::string& source) { return markdown::render_html({source}).value(); }
std::string sanitize(std::string_view html) { return markdown::sanitize_html(html).value(); }

TEST(MarkdownRender, RemovesScriptsAndUnknownElementsButKeepsTheirText) {
    const std::string html = render("<div><script>alert(1)</script><iframe>kept</iframe><style>p{}</style></div>\n");
    EXPECT_EQ(html.find("alert"), std::string::npos);
    EXPECT_EQ(html.find("<iframe"), std::string::npos);
    EXPECT_NE(html.find("kept"), std::string::npos);
    EXPECT_EQ(html.find("p{}"), std::string::npos);
    EXPECT_EQ(sanitize("<!-- note --><img src=x onerror=alert(1)>"), "<img src=\"x\">");
}

TEST(MarkdownRender, FiltersUrlSchemesAndMarksLinks) {
    EXPECT_EQ(render("[a](javascript:alert(1)) [b](#top) [c](https://x.org \"t\")"),
              "<p data-sourcepos=\"1:1-1:57\"><a rel=\"noopener noreferrer\">a</a> "
              "<a href=\"#top\" rel=\"noopener noreferrer\">b</a> "
              "<a href=\"https://x.org\" title=\"t\" rel=\"noopener noreferrer\">c</a></p>\n");
    EXPECT_EQ(sanitize("<a href=\"java\tscript:x\" rel=\"opener\">x</a>"), "<a rel=\"noopener noreferrer\">x</a>");
    EXPECT_EQ(sanitize("<video src=\"v.mp4\" controls onload=\"x()\" autoplay></video>"),
              "<video src=\"v.mp4\" controls=\"\" autoplay=\"\"></video>");
}

TEST(MarkdownRender, RendersTaskListsFootnotesTablesAndHeadings) {
    const std::string html = render("# Title\n\n- [x] done\n\nText[^1]\n\n[^1]: Note\n\n| a |\n|---|\n| b |\n\n## Title\n");
    EXPECT_NE(html.find("<input type=\"checkbox\" checked=\"\" disabled=\"\">"), std::string::npos) << html;
    EXPECT_NE(html.find("id=\"ombly-heading-title\""), std::string::npos) << html;
    EXPECT_NE(html.find("id=\"ombly-heading-title-1\""), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"#ombly-heading-title\""), std::string::npos) << html;
    EXPECT_NE(html.find("data-footnote-ref"), std::string::npos) << html;
    EXPECT_NE(html.find("<table"), std::string::npos) << html;
    EXPECT_NE(html.find("<li data-sourcepos="), std::string::npos) << html;
}

TEST(MarkdownRender, DropsFrontMatterAndRendersAlerts) {
    EXPECT_EQ(render("---\ntitle: x\n---\nBody\n"), "<p data-sourcepos=\"1:1-1:4\">Body</p>\n");
    const std::string alert = render("> [!WARNING]\n> Careful\n");
    EXPECT_NE(alert.find("<div data-sourcepos=\"1:1-2:9\" class=\"markdown-alert markdown-alert-warning\">"),
              std::string::npos)
        << alert;
    EXPECT_NE(alert.find("<p class=\"markdown-alert-title\">Warning</p>"), std::string::npos) << alert;
}

TEST(MarkdownRender, DecodesThePayloadInBothForms) {
    testing_support::TestCore test;
    EXPECT_EQ(json::write(*testing_support::call_core(test.core, "markdown.render", R"(["*a*"])").find("data")).value(),
              json::write(*testing_support::call_core(test.core, "markdown.render", R"({"source":"*a*"})").find("data"))
                  .value());
    EXPECT_EQ(
        json::write(
            *testing_support::call_core(test.core, "markdown.render", R"(["a","b"])").at_pointer("/error/message"))
            .value(),
        R"("Invalid Markdown render request")");
}

}  // namespace
}  // namespace ombly

namespace ombly {
namespace {

TEST(MarkdownRender, ReplacesEmojiShortcodesOutsideCode) {
    EXPECT_EQ(render(":rocket: `:rocket:` :no_such_emoji:"),
              "<p data-sourcepos=\"1:1-1:35\">\xF0\x9F\x9A\x80 <code>:rocket:</code> :no_such_emoji:</p>\n");
}

}  // namespace
}  // namespace ombly

// Markdown whose shape would make the renderer or the HTML parser overflow the stack or take
// super-linear time: it is shown as plain text, or rendered with the costly part left out, and a
// cancelled or timed-out render is answered.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "json/writer.h"
#include "markdown/render.h"
#include "markdown/sanitizer.h"
#include "runtime/core.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string json_string(const std::string& text) { return json::write(json::Value(text)).value(); }

std::string render(const std::string& source) {
    Core core;
    const json::Value answer =
        testing_support::call_core(core, "markdown.render", R"({"source":)" + json_string(source) + "}");
    const json::Value* html = answer.at_pointer("/data/html");
    if (html && html->is_string()) return html->as_string();
    const auto text = json::write(answer);
    return "no html in " + (text ? *text : std::string("?"));
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string as_plain_text(std::string_view source) { return "<pre>" + escaped(source) + "</pre>\n"; }

struct Shape {
    const char* name;
    std::string source;
};

// Each of these once overflowed the stack (deep trees) or ran for minutes (the HTML parser
// reopening and rescanning thousands of open elements).
TEST(MarkdownRenderLimits, TreesTooDeepOrTangledForTheHtmlParserAreShownAsPlainText) {
    std::string numbered_unclosed;
    for (int i = 0; i < 3000; ++i) numbered_unclosed += "<p><b id=" + std::to_string(i) + "></p>";
    std::string nested_lists;
    for (int i = 0; i < 400; ++i) nested_lists += std::string(static_cast<std::size_t>(2 * i), ' ') + "- item\n";
    const Shape shapes[] = {
        {"block quotes", repeated("> ", 20000)},
        {"divisions", repeated("<div>", 20000)},
        {"unclosed bold", repeated("<b>", 20000)},
        {"unclosed list items", repeated("<ul><li>", 10000)},
        {"unclosed cells", repeated("<table><tr><td>", 10000)},
        {"bold reopened in every paragraph", numbered_unclosed},
        {"nested lists", nested_lists},
        {"nested emphasis", repeated("*a **", 20000) + repeated("b** c*", 20000)},
        {"tags with thousands of attributes", "<div " + repeated("a ", 20000) + ">x</div>\n"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(render(shape.source), as_plain_text(shape.source));
    }
}

// The parser reads raw text, CDATA and self-closing tags its own way inside foreign content and
// a select: where the estimate cannot follow it, it refuses rather than miss what is nested.
TEST(MarkdownRenderLimits, TheSanitizerShowsHtmlPastTheLimitsAsText) {
    const std::string deep = repeated("<div>", 100000);
    const Shape shapes[] = {
        {"deep spans", repeated("<span>", 100000)},
        {"raw text under a select", "<select><title></select>" + deep + "</title>"},
        {"plain text under foreign content", "<svg><math><mi><plaintext>" + deep},
        {"character data under foreign content", "<svg><math><mi><![CDATA[>" + deep + "]]>"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(markdown::sanitize_html(shape.source).value(), as_plain_text(shape.source));
    }
}

TEST(MarkdownRenderLimits, SourcesThatTheMarkdownParserExpandsOrRescansAreShownAsPlainText) {
    const Shape shapes[] = {
        {"one link definition used thousands of times",
         "[a]: /" + std::string(100000, 'x') + "\n\n" + repeated("[a]", 3000)},
        {"a long link title", "[a]: /x \"" + repeated("t\n", 50000) + "\"\n\n" + repeated("[a]", 3000)},
        {"a long link title in a block quote",
         "> [a]: /x\n> \"" + repeated("> t\n", 50000) + "> \"\n\n" + repeated("[a]", 3000)},
        {"images around links", repeated("![a[]()", 20000)},
        {"images around links over lines", repeated("![[]()\n", 20000)},
        {"more than a mebibyte", repeated("word ", 300000)},
        {"footnote references by the thousand", "[^a]: note\n\n" + repeated("[^a]", 200000)},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(render(shape.source), as_plain_text(shape.source));
    }
}

// The table parser's work grows with the square of a row's cells, and short rows are padded to
// the header's width: past a budget the pipes stay text.
TEST(MarkdownRenderLimits, TablesTooWideOrTooLargeStayText) {
    const Shape shapes[] = {
        {"a header of twenty thousand cells", repeated("|", 20000) + "\n" + repeated("|-", 20000) + "\n"},
        {"a paragraph line of pipes over a small delimiter row", repeated("|", 20000) + "\n|-|-|\n"},
        {"a body row of twenty thousand cells", "|a|b|\n|-|-|\n" + repeated("x|", 20000) + "\n"},
        {"short rows under a wide header",
         "|" + repeated("a|", 300) + "\n|" + repeated("-|", 300) + "\n" + repeated("x\n", 5000)},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string html = render(shape.source);
        EXPECT_EQ(html.find("<table"), std::string::npos) << html.substr(0, 200);
        EXPECT_EQ(html.rfind("<p data-sourcepos=\"1:1", 0), 0u) << html.substr(0, 200);
    }
}

// Documents as large and as tangled as real ones still render.
TEST(MarkdownRenderLimits, RealisticDocumentsRenderInFull) {
    std::string readme =
        "<p align=\"center\"><img src=\"logo.png\" width=\"120\"><br><b>Tool</b></p>\n\n"
        "[![Build](https://ci.example/badge.svg)](https://ci.example) [![Docs](d.svg)](https://docs.example)\n\n"
        "<details><summary>More</summary>\n\nHidden *text*.\n\n</details>\n\n";
    for (int section = 0; section < 200; ++section) {
        const std::string n = std::to_string(section);
        readme += "## Section " + n + "\n\n| a | b | c |\n|---|:-:|--:|\n| 1 | 2 | 3 |\n| 4 | 5 | 6 |\n\n";
        readme += "- one\n  - two\n    - three [link][v" + n + "] and `code` and **bold _both_**\n\n";
        readme += "> quote with <kbd>Ctrl</kbd>+<kbd>C</kbd>\n> > nested\n\n```\n| ascii | art |\n```\n\n";
        readme += "<svg width=\"8\"><rect width=\"8\"/><path d=\"M0 0\"/></svg> <img src=\"shot.png\"><br>\n\n";
    }
    for (int version = 0; version < 200; ++version) {
        const std::string n = std::to_string(version);
        readme += "[v" + n + "]: https://example.org/compare/v" + n + "...v" + std::to_string(version + 1) + "\n";
    }
    const std::string html = render(readme);
    EXPECT_EQ(html.rfind("<p align=\"center\"", 0), 0u) << html.substr(0, 200);
    EXPECT_NE(html.find("id=\"ombly-heading-section-199\""), std::string::npos);
    EXPECT_NE(html.find("<th align=\"center\""), std::string::npos);
    EXPECT_NE(html.find("<a href=\"https://example.org/compare/v199...v200\""), std::string::npos);
    EXPECT_NE(html.find("<img src=\"shot.png\">"), std::string::npos);
}

TEST(MarkdownRenderLimits, ACancelledRenderAnswersCancelled) {
    testing_support::TestCore test;
    testing_support::OperationScope operation(test.context, "markdown-limits-cancelled");
    ASSERT_TRUE(test.core.cancel_operation("markdown-limits-cancelled"));
    const auto html = markdown::render_html({repeated("*a* ", 1000)}, test.context.operation);
    ASSERT_FALSE(html);
    EXPECT_EQ(html.error().code, CoreErrorCode::Cancelled);
}

// Once reported: a render of thousands of divisions ran for minutes past its timeout.
TEST(MarkdownRenderLimits, ARenderPastItsTimeoutAnswersTimedOut) {
    const std::string source = repeated("*a ", 200000) + repeated("<div>", 40000);
    Core core;
    const std::string answer =
        core.handle(R"({"id":"t","command":"markdown.render","timeoutMilliseconds":1,"payload":{"source":)" +
                            json_string(source) + "}}");
    EXPECT_EQ(answer, R"({"id":"t","ok":false,"error":{"code":"timed_out","message":"Operation timed out"}})");
}

}  // namespace
}  // namespace ombly

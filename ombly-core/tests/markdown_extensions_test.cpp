// The Markdown syntax extensions of this module, one table of source -> HTML per extension.
// Each case renders through the whole road (renderer, then sanitizer), so a tag the sanitizer
// would drop shows up as a failure here.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <mutex>
#include <thread>
#include <vector>

#include "markdown/render.h"

namespace ombly {
namespace {

struct Case {
    std::string_view source;
    std::string_view html;
};

std::string render(std::string_view source) { return markdown::render_html({std::string(source)}).value(); }

// The content of a document that renders as one paragraph.
std::string paragraph(std::string_view source) {
    const std::string html = render(source);
    const std::size_t open = html.find('>');
    if (!html.starts_with("<p ") || !html.ends_with("</p>\n") || open == std::string::npos) return "not one paragraph: " + html;
    return html.substr(open + 1, html.size() - open - 1 - std::string_view("</p>\n").size());
}

void expect_paragraphs(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(paragraph(c.source), c.html) << "source: " << c.source;
}

TEST(MarkdownExtensions, SingleTildesSubscriptAndDoubleTildesStrikeThrough) {
    expect_paragraphs({
        {"H~2~O", "H<sub>2</sub>O"},
        {"~~gone~~", "<del>gone</del>"},
        {"~~two words~~", "<del>two words</del>"},
        {"~~a ~b~ c~~", "<del>a <sub>b</sub> c</del>"},
        {"~a ~~b~~ c~", "~a <del>b</del> c~"},
        {"~*i*~ and x~2~*y*", "<sub><em>i</em></sub> and x<sub>2</sub><em>y</em>"},
        {"~a b~", "~a b~"},
        {"a ~ b ~ c", "a ~ b ~ c"},
        {"~~a~", "~~a~"},
        {"~a~~", "~a~~"},
        {"a ~~~b~~~", "a ~~~b~~~"},
        {"H\\~2~O", "H~2~O"},
        {"`H~2~O` and `~~x~~`", "<code>H~2~O</code> and <code>~~x~~</code>"},
        {"cd ~/src && ls ~/bin", "cd ~/src &amp;&amp; ls ~/bin"},
    });
}

TEST(MarkdownExtensions, CaretsSuperscript) {
    expect_paragraphs({
        {"2^10^", "2<sup>10</sup>"},
        {"^*i*x^", "<sup><em>i</em>x</sup>"},
        {"~x^2^~", "<sub>x<sup>2</sup></sub>"},
        {"x^2 + y^2", "x^2 + y^2"},
        {"a ^b c^", "a ^b c^"},
        {"a^b", "a^b"},
        {"^^x^^", "^^x^^"},
        {"\\^x^", "^x^"},
        {"`2^10^`", "<code>2^10^</code>"},
    });
    const std::string footnote = render("Text[^1] and 2^3^\n\n[^1]: Note\n");
    EXPECT_NE(footnote.find("data-footnote-ref"), std::string::npos) << footnote;
    EXPECT_NE(footnote.find("2<sup>3</sup>"), std::string::npos) << footnote;
}

TEST(MarkdownExtensions, DollarsAndBackslashParenthesesHoldMath) {
    expect_paragraphs({
        {"$x^2$", "<span class=\"math math-inline\">x^2</span>"},
        {"a $x < y$ b", "a <span class=\"math math-inline\">x &lt; y</span> b"},
        {"$$\\sum_i x_i$$", "<span class=\"math math-display\">\\sum_i x_i</span>"},
        {"$`a*b*c`$", "<span class=\"math math-inline\">a*b*c</span>"},
        {"$`` a`b ``$", "<span class=\"math math-inline\">a`b</span>"},
        {"\\(a_1 + a_2\\)", "<span class=\"math math-inline\">a_1 + a_2</span>"},
        {"$*a*$ and $~b~$", "<span class=\"math math-inline\">*a*</span> and <span class=\"math math-inline\">~b~</span>"},
        {"$5 and $6", "$5 and $6"},
        {"$ a$", "$ a$"},
        {"$a $", "$a $"},
        {"$a$5", "$a$5"},
        {"\\$a$", "$a$"},
        {"$a\\$b$", "<span class=\"math math-inline\">a\\$b</span>"},
        {"$$ no end", "$$ no end"},
        {"$`code` then$", "$<code>code</code> then$"},
        {"`$a$`", "<code>$a$</code>"},
        {"\\(not closed", "(not closed"},
        {"1\\) and \\(", "1) and ("},
        {"\\\\(a\\\\)", "\\(a\\)"},
        {"\\(\\)", "()"},
    });
    // Footnote labels are read from the source past their first text node; characters that
    // the extensions look at must leave those labels whole.
    const std::string labels = render("A[^a)b] B[^c(d] C[^e$f]\n\n[^a)b]: one\n[^c(d]: two\n[^e$f]: three\n");
    for (std::string_view id : {"href=\"#fn-a)b\"", "href=\"#fn-c(d\"", "href=\"#fn-e$f\""}) {
        EXPECT_NE(labels.find(id), std::string::npos) << id << "\n" << labels;
    }
    // The library's table rows reset what counts as an escape; text after a table still has math.
    const std::string after_table = render("| a |\n|---|\n| b |\n\n\\(x\\)");
    EXPECT_NE(after_table.find("<span class=\"math math-inline\">x</span>"), std::string::npos) << after_table;
}

TEST(MarkdownExtensions, ColonLinesAfterATermMakeDescriptionLists) {
    const Case cases[] = {
        {"Term\n: Definition\n",
         "<dl data-sourcepos=\"1:1-2:12\">\n<dt data-sourcepos=\"1:1-1:4\">Term</dt>\n"
         "<dd data-sourcepos=\"2:1-2:12\">Definition</dd>\n</dl>\n"},
        {"*Term*\n: one\n: two `: x`\n  goes on\nNext\n: three\n",
         "<dl data-sourcepos=\"1:1-6:7\">\n<dt data-sourcepos=\"1:1-1:6\"><em>Term</em></dt>\n"
         "<dd data-sourcepos=\"2:1-2:5\">one</dd>\n"
         "<dd data-sourcepos=\"3:1-4:9\">two <code>: x</code>\ngoes on</dd>\n"
         "<dt data-sourcepos=\"5:1-5:4\">Next</dt>\n<dd data-sourcepos=\"6:1-6:7\">three</dd>\n</dl>\n"},
        {"> A\n> : B\n",
         "<blockquote data-sourcepos=\"1:1-2:5\">\n<dl data-sourcepos=\"1:3-2:5\">\n<dt data-sourcepos=\"1:3-1:3\">A</dt>\n"
         "<dd data-sourcepos=\"2:3-2:5\">B</dd>\n</dl>\n</blockquote>\n"},
        {"Term\n\\: not a definition\n", "<p data-sourcepos=\"1:1-2:19\">Term\n: not a definition</p>\n"},
        {": no term\n", "<p data-sourcepos=\"1:1-1:9\">: no term</p>\n"},
        {"Term\n:no blank\n", "<p data-sourcepos=\"1:1-2:9\">Term\n:no blank</p>\n"},
        {"a\nb\n: c\n", "<p data-sourcepos=\"1:1-3:3\">a\nb\n: c</p>\n"},
        {"- a\n  : b\n  c\n  d\n  e\n  : f\n",
         "<ul data-sourcepos=\"1:1-6:5\">\n<li data-sourcepos=\"1:1-6:5\">\n<dl data-sourcepos=\"1:3-6:5\">\n"
         "<dt data-sourcepos=\"1:3-1:3\">a</dt>\n<dd data-sourcepos=\"2:3-4:3\">b\nc\nd</dd>\n"
         "<dt data-sourcepos=\"5:3-5:3\">e</dt>\n"
         "<dd data-sourcepos=\"6:3-6:5\">f</dd>\n</dl>\n</li>\n</ul>\n"},
        {"| a |\n|---|\n| : b |\n", ""},
    };
    for (const Case& c : cases) {
        const std::string html = render(c.source);
        if (c.html.empty()) {
            EXPECT_EQ(html.find("<dl"), std::string::npos) << html;
            EXPECT_NE(html.find(": b"), std::string::npos) << html;
        } else {
            EXPECT_EQ(html, c.html) << "source: " << c.source;
        }
    }
}

TEST(MarkdownExtensions, CaretBracketsMakeInlineFootnotes) {
    const std::string alone = render("Te^[a *n* with H~2~O] x\n");
    EXPECT_EQ(alone,
              "<p data-sourcepos=\"1:1-1:23\">Te<sup class=\"footnote-ref\"><a href=\"#fn-ombly-inline-1\" "
              "id=\"fnref-ombly-inline-1\" data-footnote-ref=\"\" rel=\"noopener noreferrer\">1</a></sup> x</p>\n"
              "<section class=\"footnotes\" data-footnotes=\"\">\n<ol>\n<li id=\"fn-ombly-inline-1\">\n"
              "<p data-sourcepos=\"1:5-1:20\">a <em>n</em> with H<sub>2</sub>O <a href=\"#fnref-ombly-inline-1\" "
              "class=\"footnote-backref\" data-footnote-backref=\"\" data-footnote-backref-idx=\"1\" "
              "aria-label=\"Back to reference 1\" rel=\"noopener noreferrer\">\xE2\x86\xA9</a></p>\n</li>\n</ol>\n"
              "</section>\n");
    // Numbered after the footnotes with definitions, inside their section.
    const std::string mixed = render("A[^1] then^[inline] and B[^2].\n\n[^1]: one\n[^2]: two\n");
    EXPECT_NE(mixed.find("href=\"#fn-ombly-inline-3\""), std::string::npos) << mixed;
    EXPECT_EQ(mixed.find("<section"), mixed.rfind("<section")) << mixed;
    EXPECT_LT(mixed.find("<li id=\"fn-2\">"), mixed.find("<li id=\"fn-ombly-inline-3\">")) << mixed;
    EXPECT_NE(render("c^[[nested] brackets] d").find("<p data-sourcepos=\"1:4-1:20\">[nested] brackets "),
              std::string::npos);
    expect_paragraphs({
        {"x^[unclosed", "x^[unclosed"},
        {"x\\^[escaped]", "x^[escaped]"},
        {"x^[a\\]", "x^[a]"},
        {"`^[code]`", "<code>^[code]</code>"},
        {"x^[]", "x^[]"},
        {"[^a^[b]]", "[^a^[b]]"},
    });
}

// The library's table cells accept only some kinds of inline nodes; what the extensions write
// must reach the cell whole.
TEST(MarkdownExtensions, TableCellsKeepEveryExtensionsOutput) {
    const std::string html = render("| a |\n|---|\n| $x$ \\(y\\) H~2~O 2^3^ ~~d~~ |\n");
    EXPECT_NE(html.find("<td data-sourcepos=\"3:2-3:29\"><span class=\"math math-inline\">x</span> "
                        "<span class=\"math math-inline\">y</span> H<sub>2</sub>O 2<sup>3</sup> <del>d</del></td>"),
              std::string::npos)
        << html;
}

// The parser library shares its table of syntax characters between parsers; renders on several
// threads must each see every extension's syntax.
TEST(MarkdownExtensions, RendersOnSeveralThreadsMatchARenderAlone) {
    const std::string source =
        "H~2~O and x^2^ and ~~gone~~ and $a+b$ and ^[a note]\n\n| a | b |\n|---|---|\n| ~1~ | ^2^ |\n\nTerm\n: Definition\n";
    const std::string alone = render(source);
    std::vector<std::string> differing;
    std::mutex differing_lock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                std::string html = render(source);
                if (html == alone) continue;
                const std::lock_guard lock(differing_lock);
                differing.push_back(std::move(html));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(differing.empty()) << differing.size() << " renders differed; first:\n" << differing.front();
}

}  // namespace
}  // namespace ombly

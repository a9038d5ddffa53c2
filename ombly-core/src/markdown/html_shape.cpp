#include "markdown/html_shape.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "base/text/ascii_case.h"

namespace ombly::markdown {

namespace {

using Names = std::initializer_list<std::string_view>;

template <typename Range>
bool one_of(const Range& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool one_of(Names names, std::string_view name) { return one_of<Names>(names, name); }

constexpr std::string_view kVoid[]{"area",  "base",  "basefont", "bgsound", "br",    "col",    "embed",
                                   "frame", "hr",    "image",    "img",     "input", "keygen", "link",
                                   "meta",  "param", "source",   "track",   "wbr"};
constexpr std::string_view kFormatting[]{"a",    "b", "big",   "code",   "em",     "font", "i",
                                         "nobr", "s", "small", "strike", "strong", "tt",   "u"};
constexpr std::string_view kRawText[]{"iframe", "noembed", "noframes", "script", "style", "textarea", "title", "xmp"};
// Elements whose end the parser implies when an enclosing element ends.
constexpr std::string_view kImpliedEnd[]{"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};
constexpr std::string_view kTableParts[]{"caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"};
// Start tags that close an open paragraph.
constexpr std::string_view kClosesParagraph[]{
    "address", "article",  "aside",      "blockquote", "center",  "details", "dialog",  "dir",  "div",
    "dl",      "fieldset", "figcaption", "figure",     "footer",  "form",    "h1",      "h2",   "h3",
    "h4",      "h5",       "h6",         "header",     "hgroup",  "hr",      "listing", "main", "menu",
    "nav",     "ol",       "p",          "pre",        "section", "summary", "ul"};
// End tags that close the elements whose end is implied on their way.
constexpr std::string_view kEndsThroughImplied[]{
    "address", "applet", "article", "aside", "blockquote", "button",     "center",  "dd",      "details", "dialog",
    "dir",     "div",    "dl",      "dt",    "fieldset",   "figcaption", "figure",  "footer",  "h1",      "h2",
    "h3",      "h4",     "h5",      "h6",    "header",     "hgroup",     "li",      "listing", "main",    "marquee",
    "menu",    "nav",    "object",  "ol",    "p",          "pre",        "section", "summary", "ul"};
constexpr std::string_view kTableEnds[]{"caption", "table", "tbody", "td", "tfoot", "th", "thead", "tr"};
// HTML elements that end foreign content when they start inside it.
constexpr std::string_view kBreakout[]{
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strike",     "strong", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr std::size_t kEnd = std::string_view::npos;

struct Tag {
    std::string name;
    bool self_closing = false;
    std::size_t attributes = 0;
};

// Reads a tag from its name at `at` (after "<" or "</") to its ">"; answers the offset after
// it, or kEnd when the input ends inside the tag (the tokenizer then drops it).
std::size_t read_tag(std::string_view html, std::size_t at, Tag& tag) {
    std::size_t i = at;
    for (; i < html.size() && !is_space(html[i]) && html[i] != '/' && html[i] != '>'; ++i) tag.name += text::ascii_lower(html[i]);
    while (i < html.size()) {
        const char c = html[i];
        if (is_space(c)) {
            ++i;
        } else if (c == '>') {
            return i + 1;
        } else if (c == '/') {
            ++i;
            if (i < html.size() && html[i] == '>') {
                tag.self_closing = true;
                return i + 1;
            }
        } else {
            // An attribute: a name (a leading "=" belongs to it), then an optional value.
            ++tag.attributes;
            for (++i; i < html.size() && !is_space(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=';
                 ++i) {
            }
            std::size_t j = i;
            while (j < html.size() && is_space(html[j])) ++j;
            if (j >= html.size() || html[j] != '=') {
                i = j;
                continue;
            }
            for (++j; j < html.size() && is_space(html[j]); ++j) {
            }
            if (j < html.size() && (html[j] == '"' || html[j] == '\'')) {
                const std::size_t close = html.find(html[j], j + 1);
                if (close == kEnd) return kEnd;
                i = close + 1;
            } else {
                while (j < html.size() && !is_space(html[j]) && html[j] != '>') ++j;
                i = j;
            }
        }
    }
    return kEnd;
}

// Where the end tag that closes raw text opened by `name` starts, or kEnd.
std::size_t raw_text_end(std::string_view html, std::size_t at, std::string_view name) {
    for (std::size_t close = html.find("</", at); close != kEnd; close = html.find("</", close + 2)) {
        const std::size_t from = close + 2;
        std::size_t k = 0;
        while (k < name.size() && from + k < html.size() && text::ascii_lower(html[from + k]) == name[k]) ++k;
        const std::size_t after = from + k;
        if (k == name.size() && after < html.size() &&
            (is_space(html[after]) || html[after] == '/' || html[after] == '>')) {
            return close;
        }
    }
    return kEnd;
}

enum class Space { Html, Svg, MathMl, Unknown };

// How the parser treats a tag starting under the current element.
enum class Context { Html, Foreign, Uncertain };

struct Open {
    std::string name;
    Space space;
};

// The estimate of the parser's stack of open elements.
class OpenElements {
public:
    explicit OpenElements(const HtmlLimits& limits) : limits_(limits) {}

    Context context() const {
        if (open_.empty() || open_.back().space == Space::Html) return Context::Html;
        const Open& top = open_.back();
        if (top.space == Space::Unknown || (top.space == Space::MathMl && top.name == "annotation-xml")) {
            return Context::Uncertain;
        }
        if (top.space == Space::Svg && one_of({"desc", "foreignobject", "title"}, top.name)) return Context::Html;
        if (top.space == Space::MathMl && one_of({"mi", "mn", "mo", "ms", "mtext"}, top.name)) return Context::Html;
        return Context::Foreign;
    }

    // Whether raw text, CDATA and self-closing tags are read as the parser would read them is
    // known only outside foreign content (where the parser's own rules for leaving it apply) and
    // outside a select (which ignores most start tags, raw text ones included).
    bool inside_foreign_content() const { return foreign_ > 0; }
    bool inside_select() const { return select_ > 0; }

    // False past the limits.
    bool start(Tag tag, Context context) {
        Space space = context == Context::Html        ? Space::Html
                      : context == Context::Uncertain ? Space::Unknown
                                                      : open_.back().space;
        if (tag.name == "svg")
            space = Space::Svg;
        else if (tag.name == "math")
            space = Space::MathMl;
        else if (context == Context::Foreign && one_of(kBreakout, tag.name))
            space = Space::Html;
        else if (context == Context::Foreign && tag.name == "font")
            space = Space::Unknown;

        if (space == Space::Html) {
            if (one_of(kVoid, tag.name)) return true;
            close_implied_by(tag.name);
        }
        if (context == Context::Foreign && space != Space::Html && space != Space::Unknown && tag.self_closing)
            return true;
        const bool formatting = space != Space::Svg && space != Space::MathMl && one_of(kFormatting, tag.name);
        formatting_ += formatting ? 1 : 0;
        foreign_ += space != Space::Html ? 1 : 0;
        select_ += tag.name == "select" ? 1 : 0;
        open_.push_back(Open{std::move(tag.name), space});
        return open_.size() <= limits_.max_open_elements && formatting_ <= limits_.max_open_formatting;
    }

    // Closes elements only where the parser certainly closes them: the current element by its
    // own end tag, or an element under ones whose end the parser implies.
    void end(std::string_view name) {
        if (open_.empty()) return;
        if (open_.back().name == name) {
            pop_to(open_.size() - 1);
            return;
        }
        if (one_of(kFormatting, name)) return;
        if (one_of(kTableEnds, name)) {
            close_through(name, [](std::string_view n) { return one_of(kImpliedEnd, n) || one_of(kTableParts, n); });
        } else if (one_of(kEndsThroughImplied, name)) {
            close_through(name, [](std::string_view n) { return one_of(kImpliedEnd, n); });
        }
    }

private:
    void close_implied_by(std::string_view name) {
        const auto implied = [](std::string_view n) { return one_of(kImpliedEnd, n); };
        const auto table_part = [](std::string_view n) { return one_of(kImpliedEnd, n) || one_of(kTableParts, n); };
        if (name == "li") {
            close_deepest({"li", "p"}, [](std::string_view n) { return n == "p"; });
        } else if (name == "dd" || name == "dt") {
            close_deepest({"dd", "dt", "p"}, [](std::string_view n) { return n == "p"; });
        } else if (one_of(kClosesParagraph, name)) {
            close_deepest({"p"}, [](std::string_view n) { return n != "p" && one_of(kImpliedEnd, n); });
        } else if (name == "td" || name == "th") {
            close_deepest({"td", "th"}, implied);
        } else if (name == "tr") {
            close_deepest({"tr", "td", "th"}, table_part);
        } else if (name == "tbody" || name == "thead" || name == "tfoot") {
            close_deepest({"tbody", "thead", "tfoot", "tr", "td", "th"}, table_part);
        } else if (name == "option") {
            close_deepest({"option"}, [](std::string_view) { return false; });
        } else if (name == "optgroup") {
            close_deepest({"option", "optgroup"}, [](std::string_view n) { return n == "option"; });
        }
    }

    // Walks down from the current element over HTML elements that `passable` accepts and
    // closes down to the deepest one named in `targets` on that way.
    template <typename Passable>
    void close_deepest(Names targets, Passable passable) {
        std::size_t deepest = open_.size();
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].space != Space::Html) break;
            if (one_of(targets, open_[i].name)) deepest = i;
            if (!passable(open_[i].name)) break;
        }
        if (deepest < open_.size()) pop_to(deepest);
    }

    template <typename Passable>
    void close_through(std::string_view name, Passable passable) {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].space != Space::Html) return;
            if (open_[i].name == name) {
                pop_to(i);
                return;
            }
            if (!passable(open_[i].name)) return;
        }
    }

    void pop_to(std::size_t index) {
        while (open_.size() > index) {
            const Open& top = open_.back();
            if (top.space != Space::Svg && top.space != Space::MathMl && one_of(kFormatting, top.name)) --formatting_;
            foreign_ -= top.space != Space::Html ? 1 : 0;
            select_ -= top.name == "select" ? 1 : 0;
            open_.pop_back();
        }
    }

    const HtmlLimits& limits_;
    std::vector<Open> open_;
    std::size_t formatting_ = 0;
    std::size_t foreign_ = 0;
    std::size_t select_ = 0;
};

// Where a comment that starts at `at` ("<!--") ends, or kEnd.
std::size_t comment_end(std::string_view html, std::size_t at) {
    const std::size_t body = at + 4;
    if (html.substr(body, 1) == ">") return body + 1;
    if (html.substr(body, 2) == "->") return body + 2;
    for (std::size_t dashes = html.find("--", body); dashes != kEnd; dashes = html.find("--", dashes + 1)) {
        if (html.substr(dashes + 2, 1) == ">") return dashes + 3;
        if (html.substr(dashes + 2, 2) == "!>") return dashes + 4;
    }
    return kEnd;
}

std::size_t after(std::string_view html, std::size_t at, std::string_view terminator) {
    const std::size_t found = html.find(terminator, at);
    return found == kEnd ? kEnd : found + terminator.size();
}

}  // namespace

bool within_parser_limits(std::string_view html, const HtmlLimits& limits) {
    if (html.size() > limits.max_bytes) return false;
    OpenElements open(limits);
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t lt = html.find('<', at);
        if (lt == kEnd) break;
        const std::string_view rest = html.substr(lt);
        const Context context = open.context();
        if (rest.starts_with("<!--")) {
            at = comment_end(html, lt);
        } else if (rest.starts_with("<![CDATA[")) {
            if (open.inside_foreign_content() && context != Context::Foreign) return false;
            at = context == Context::Foreign ? after(html, lt, "]]>") : after(html, lt, ">");
        } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
            at = after(html, lt, ">");
        } else if (rest.starts_with("</") && rest.size() > 2 && is_letter(rest[2])) {
            Tag tag;
            at = read_tag(html, lt + 2, tag);
            if (at != kEnd) open.end(tag.name);
        } else if (rest.starts_with("</")) {
            at = rest.size() > 2 && rest[2] == '>' ? lt + 3 : after(html, lt, ">");
        } else if (rest.size() > 1 && is_letter(rest[1])) {
            Tag tag;
            at = read_tag(html, lt + 1, tag);
            if (at == kEnd) break;
            if (tag.attributes > limits.max_attributes) return false;
            const bool raw = tag.name == "plaintext" || one_of(kRawText, tag.name);
            if (raw && (open.inside_foreign_content() || open.inside_select())) return false;
            if (raw) {
                if (tag.name == "plaintext") break;
                const std::size_t close = raw_text_end(html, at, tag.name);
                if (close == kEnd) break;
                Tag end;
                at = read_tag(html, close + 2, end);
                continue;
            }
            if (!open.start(std::move(tag), context)) return false;
        } else {
            at = lt + 1;
        }
    }
    return true;
}

}  // namespace ombly::markdown

#include "markdown/sanitizer.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/text/ascii_case.h"
#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"
#include "markdown/emoji.h"
#include "markdown/html_shape.h"
#include "markdown/html_text.h"
#include "platform/text/case_mapping.h"
#include "protocol/cancellation.h"

namespace ombly::markdown {

namespace {

constexpr std::array<std::string_view, 81> kAllowedElements{
    "a",      "abbr",   "acronym", "area",  "article", "aside",  "audio",  "b",      "bdi",    "bdo",  "blockquote",
    "br",     "caption", "center", "cite",  "code",    "col",    "colgroup", "data", "dd",     "del",  "details",
    "dfn",    "div",    "dl",      "dt",    "em",      "figcaption", "figure", "footer", "h1", "h2",  "h3",
    "h4",     "h5",     "h6",      "header", "hgroup", "hr",     "i",      "img",    "input",  "ins",  "kbd",
    "li",     "map",    "mark",    "nav",   "ol",      "p",      "pre",    "q",      "rp",     "rt",   "rtc",
    "ruby",   "s",      "samp",    "section", "small", "source", "span",   "strike", "strong", "sub",  "summary",
    "sup",    "table",  "tbody",   "td",    "tfoot",   "th",     "thead",  "time",   "tr",     "tt",   "u",
    "ul",     "var",    "video",   "wbr"};

constexpr std::array<std::string_view, 25> kSchemes{
    "bitcoin", "ftp",  "ftps", "geo",  "http", "https",       "im",  "irc",   "ircs", "magnet", "mailto", "mms", "mx",
    "news",    "nntp", "openpgp4fpr", "sip", "sms", "smsto", "ssh", "tel", "url",  "webcal", "wtai",   "xmpp"};

const std::map<std::string_view, std::set<std::string_view>>& element_attributes() {
    static const std::map<std::string_view, std::set<std::string_view>> table{
        {"a", {"href", "hreflang", "target"}},
        {"audio", {"src", "controls", "autoplay", "loop", "muted", "preload"}},
        {"bdo", {"dir"}},
        {"blockquote", {"cite"}},
        {"col", {"align", "char", "charoff", "span"}},
        {"colgroup", {"align", "char", "charoff", "span"}},
        {"del", {"cite", "datetime"}},
        {"ins", {"cite", "datetime"}},
        {"details", {"open"}},
        {"div", {"align"}},
        {"p", {"align"}},
        {"h1", {"align"}},
        {"h2", {"align"}},
        {"h3", {"align"}},
        {"h4", {"align"}},
        {"h5", {"align"}},
        {"h6", {"align"}},
        {"hr", {"align", "size", "width"}},
        {"img", {"align", "alt", "height", "src", "width", "loading"}},
        {"input", {"type", "checked", "disabled"}},
        {"ol", {"start"}},
        {"q", {"cite"}},
        {"source", {"src", "type", "media"}},
        {"table", {"align", "char", "charoff", "summary"}},
        {"tbody", {"align", "char", "charoff"}},
        {"tfoot", {"align", "char", "charoff"}},
        {"thead", {"align", "char", "charoff"}},
        {"tr", {"align", "char", "charoff"}},
        {"td", {"align", "char", "charoff", "colspan", "headers", "rowspan"}},
        {"th", {"align", "char", "charoff", "colspan", "headers", "rowspan", "scope"}},
        {"video", {"src", "controls", "autoplay", "loop", "muted", "poster", "preload", "width", "height", "playsinline"}},
    };
    return table;
}

constexpr std::array<std::string_view, 8> kVoidElements{"area", "br", "col", "hr", "img", "input", "source", "wbr"};
constexpr std::array<std::string_view, 5> kUrlAttributes{"href", "src", "cite", "poster", "action"};

template <typename Array>
bool contains(const Array& values, std::string_view value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool attribute_allowed(std::string_view element, std::string_view name) {
    if (name == "class" || name == "id" || name == "lang" || name == "title") return true;
    if (name.starts_with("data-") || name.starts_with("aria-")) return true;
    const auto& table = element_attributes();
    const auto found = table.find(element);
    return found != table.end() && found->second.contains(name);
}

// A URL with a scheme outside the list is refused; relative URLs pass.
bool url_allowed(std::string_view value) {
    std::string cleaned;
    for (char c : value) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        cleaned.push_back(c);
    }
    std::size_t begin = 0;
    while (begin < cleaned.size() && static_cast<unsigned char>(cleaned[begin]) <= 0x20) ++begin;
    const std::string_view url = std::string_view(cleaned).substr(begin);
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return true;
    const std::size_t delimiter = url.find_first_of("/?#");
    if (delimiter != std::string_view::npos && delimiter < colon) return true;
    std::string scheme(url.substr(0, colon));
    if (scheme.empty()) return false;
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '+' || c == '-' || c == '.')) return false;
        c = text::ascii_lower(c);
    }
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    return contains(kSchemes, scheme);
}

void escape_attribute(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

std::string element_name(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return platform::text::to_lower(std::string_view(piece.data, piece.length));
}

const GumboVector& children_of(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

bool has_children(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT || node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

const GumboNode* child(const GumboVector& children, std::size_t index) {
    return static_cast<const GumboNode*>(children.data[index]);
}

// Calls `visit` on `root` and everything under it in document order; `visit` answers whether
// to descend into the node it was given.
template <typename Visit>
void walk(const GumboNode* root, Visit visit) {
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (!visit(node) || !has_children(node)) continue;
        const GumboVector& children = children_of(node);
        for (std::size_t i = children.length; i-- > 0;) pending.push_back(child(children, i));
    }
}

std::string text_content(const GumboNode* root) {
    std::string out;
    walk(root, [&out](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            out += node->v.text.text;
        }
        return node->type == GUMBO_NODE_ELEMENT;
    });
    return out;
}

std::string slug_of(std::string_view text) {
    std::string out;
    for (char32_t c : text::to_utf32_lossy(platform::text::to_lower(text))) {
        if (platform::text::is_alphanumeric(c) || c == '_' || c == '-') text::append_utf8(out, c);
        else if (c == ' ') out += '-';
    }
    return out;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAlertKinds{
    {{"NOTE", "Note"}, {"TIP", "Tip"}, {"IMPORTANT", "Important"}, {"WARNING", "Warning"}, {"CAUTION", "Caution"}}};

// Writes the cleaned tree. The work left is kept on an explicit stack: a node to write, fixed
// text or a closing tag to emit, or the end of a code element.
class Writer {
public:
    Writer(const SanitizeOptions& options, const std::map<const GumboNode*, std::string>& heading_ids)
        : options_(options), heading_ids_(heading_ids) {}

    // Writes the children of `root`.
    CoreStatus write(const GumboNode* root, const cancellation::OperationContext& operation) {
        push_children(root, 0);
        std::size_t steps = 0;
        while (!pending_.empty()) {
            const Step step = pending_.back();
            pending_.pop_back();
            switch (step.kind) {
                case Step::Kind::Node: node(step.node); break;
                case Step::Kind::Text: out_ += step.text; break;
                case Step::Kind::Close:
                    out_ += "</";
                    out_ += step.text;
                    out_ += '>';
                    break;
                case Step::Kind::LeaveCode: --code_depth_; break;
            }
            if (++steps % kStepsBetweenChecks == 0) {
                if (auto check = cancellation::check_operation(operation); !check) return check;
            }
        }
        return Ok{};
    }

    std::string take() { return std::move(out_); }

private:
    static constexpr std::size_t kStepsBetweenChecks = 4096;

    struct Step {
        enum class Kind { Node, Text, Close, LeaveCode } kind;
        const GumboNode* node = nullptr;
        std::string_view text;
    };

    void push_children(const GumboNode* node, std::size_t from) {
        const GumboVector& list = children_of(node);
        for (std::size_t i = list.length; i-- > from;) pending_.push_back(Step{Step::Kind::Node, child(list, i), {}});
    }

    void push_text(std::string_view text) { pending_.push_back(Step{Step::Kind::Text, nullptr, text}); }

    void node(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                append_escaped_text(out_, options_.emoji && code_depth_ == 0 ? replace_emoji_shortcodes(node->v.text.text)
                                                                     : std::string(node->v.text.text));
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: element(node); break;
            default: break;  // comments and the document node
        }
    }

    void element(const GumboNode* node) {
        const GumboElement& element = node->v.element;
        const std::string name = element_name(element);
        if (name == "script" || name == "style") return;
        if (node->type == GUMBO_NODE_TEMPLATE) return;
        const auto allowed = std::find(kAllowedElements.begin(), kAllowedElements.end(), name);
        if (allowed == kAllowedElements.end() || element.tag_namespace != GUMBO_NAMESPACE_HTML) {
            push_children(node, 0);
            return;
        }
        if (options_.alerts && name == "blockquote" && alert(node)) return;
        const auto heading = heading_ids_.find(node);
        open(name, element, {}, heading != heading_ids_.end() ? &heading->second : nullptr);
        if (heading != heading_ids_.end()) {
            out_ += "<a href=\"#";
            escape_attribute(out_, heading->second);
            out_ += "\" aria-hidden=\"true\" class=\"anchor\" rel=\"noopener noreferrer\"></a>";
        }
        if (!contains(kVoidElements, name)) pending_.push_back(Step{Step::Kind::Close, nullptr, *allowed});
        if (name == "code" || name == "pre" || name == "kbd" || name == "samp") {
            ++code_depth_;
            pending_.push_back(Step{Step::Kind::LeaveCode, nullptr, {}});
        }
        push_children(node, 0);
    }

    void open(const std::string& name, const GumboElement& element, std::string_view extra_class = {},
              const std::string* id = nullptr) {
        out_ += '<';
        out_ += name;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const std::string_view key = attribute->name;
            if (!attribute_allowed(name, key)) continue;
            if (name == "a" && key == "rel") continue;
            if (contains(kUrlAttributes, key) && !url_allowed(attribute->value)) continue;
            if (key == "class" && !extra_class.empty()) continue;
            attribute_text(key, attribute->value);
        }
        if (!extra_class.empty()) attribute_text("class", extra_class);
        if (id) attribute_text("id", *id);
        if (name == "a") attribute_text("rel", "noopener noreferrer");
        out_ += '>';
    }

    void attribute_text(std::string_view key, std::string_view value) {
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        escape_attribute(out_, value);
        out_ += '"';
    }

    // A block quote that opens with an alert marker becomes an alert block.
    bool alert(const GumboNode* node) {
        const GumboVector& list = node->v.element.children;
        const GumboNode* paragraph = nullptr;
        std::size_t paragraph_index = 0;
        for (unsigned i = 0; i < list.length; ++i) {
            const GumboNode* candidate = child(list, i);
            if (candidate->type == GUMBO_NODE_WHITESPACE) continue;
            if (candidate->type == GUMBO_NODE_ELEMENT && candidate->v.element.tag == GUMBO_TAG_P) {
                paragraph = candidate;
                paragraph_index = i;
            }
            break;
        }
        if (!paragraph || paragraph->v.element.children.length == 0) return false;
        const GumboNode* first = child(paragraph->v.element.children, 0);
        if (first->type != GUMBO_NODE_TEXT) return false;
        const std::string_view text = first->v.text.text;
        for (const auto& [marker, title] : kAlertKinds) {
            const std::string token = "[!" + std::string(marker) + "]";
            if (platform::text::to_upper(text.substr(0, token.size())) != token) continue;
            std::string_view rest = text.substr(token.size());
            if (!rest.empty() && rest.front() != '\n') continue;
            if (!rest.empty()) rest.remove_prefix(1);
            open("div", node->v.element, "markdown-alert markdown-alert-" + platform::text::to_lower(marker));
            out_ += "<p class=\"markdown-alert-title\">";
            out_ += title;
            out_ += "</p>";
            push_text("</div>");
            push_children(node, paragraph_index + 1);
            if (!rest.empty() || paragraph->v.element.children.length > 1) {
                open("p", paragraph->v.element);
                append_escaped_text(out_, rest);
                push_text("</p>");
                push_children(paragraph, 1);
            }
            return true;
        }
        return false;
    }

    const SanitizeOptions& options_;
    const std::map<const GumboNode*, std::string>& heading_ids_;
    std::vector<Step> pending_;
    std::string out_;
    int code_depth_ = 0;
};

// Gives every heading without an id "<prefix><slug>", distinct within the document.
std::map<const GumboNode*, std::string> heading_ids(const GumboNode* root, std::string_view prefix) {
    std::map<const GumboNode*, std::string> ids;
    std::map<std::string, int> slugs;
    walk(root, [&](const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return false;
        if (node->type == GUMBO_NODE_DOCUMENT) return true;
        const GumboTag tag = node->v.element.tag;
        if (tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6 && !gumbo_get_attribute(&node->v.element.attributes, "id")) {
            std::string slug = slug_of(text_content(node));
            const int seen = slugs[slug]++;
            if (seen > 0) slug += "-" + std::to_string(seen);
            ids[node] = std::string(prefix) + slug;
        }
        return true;
    });
    return ids;
}

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

std::string preformatted(std::string_view text) {
    std::string out = "<pre>";
    append_escaped_text(out, text);
    out += "</pre>\n";
    return out;
}

CoreResult<std::string> sanitize_html(std::string_view html, const SanitizeOptions& options,
                                      const cancellation::OperationContext& operation) {
    // Also bounds the depth of the parser's own recursive walks (it frees its tree recursively).
    if (!within_parser_limits(html)) return preformatted(html);
    GumboOptions parse_options = kGumboDefaultOptions;
    parse_options.fragment_context = GUMBO_TAG_BODY;
    parse_options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // Each recorded parse error copies the stack of open elements; nothing reads them.
    parse_options.max_errors = 0;
    std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&parse_options, html.data(), html.size()));
    if (!output) return std::string();
    if (auto check = cancellation::check_operation(operation); !check) return fail(std::move(check).error());
    std::map<const GumboNode*, std::string> ids;
    if (!options.heading_prefix.empty()) ids = heading_ids(output->root, options.heading_prefix);
    Writer writer(options, ids);
    if (auto written = writer.write(output->root, operation); !written) return fail(std::move(written).error());
    return writer.take();
}

}  // namespace ombly::markdown

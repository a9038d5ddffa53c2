#include "markdown/render.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <cmark-gfm-extension_api.h>

#include <memory>
#include <mutex>
#include <vector>

#include "markdown/delimited_spans.h"
#include "markdown/description_lists.h"
#include "markdown/html_shape.h"
#include "markdown/inline_footnotes.h"
#include "markdown/math_spans.h"
#include "markdown/sanitizer.h"
#include "markdown/source_shape.h"
#include "protocol/cancellation.h"

namespace ombly::markdown {

namespace {

void register_extensions() {
    static std::once_flag once;
    std::call_once(once, [] { cmark_gfm_core_extensions_ensure_registered(); });
}

// A leading block between lines of "---" is document metadata, not content.
std::string_view without_front_matter(std::string_view source) {
    if (!source.starts_with("---\n") && !source.starts_with("---\r\n")) return source;
    std::size_t at = source.find('\n') + 1;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        std::string_view line = source.substr(at, end == std::string_view::npos ? source.npos : end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line == "---" || line == "...") return end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return source;
}

// The parser library keeps the characters that start inline syntax in one table for the whole
// process, and every parser with extensions attached rewrites it while it runs: two parses at
// once would each miss the other's syntax. Parses take turns.
std::mutex& parse_turn() {
    static std::mutex turn;
    return turn;
}

// The renderer's HTML (source positions on blocks, raw HTML passed through). The source is fed
// in pieces so that a stopped request is seen while blocks are parsed.
CoreResult<std::string> render_markdown(std::string_view source, bool tables,
                                        const cancellation::OperationContext& operation) {
    constexpr std::size_t kFeedBytes = 64 * 1024;
    register_extensions();
    const int options = CMARK_OPT_UNSAFE | CMARK_OPT_SOURCEPOS | CMARK_OPT_FOOTNOTES;
    // Outlives the parser and the rendering, which both call into the extensions.
    std::vector<SyntaxExtensionPtr> own_extensions;
    own_extensions.push_back(new_tilde_spans());
    own_extensions.push_back(new_superscript());
    own_extensions.push_back(new_inline_footnotes());
    own_extensions.push_back(new_description_lists(source));
    const SyntaxExtensionPtr math = new_math_spans();
    const std::lock_guard turn(parse_turn());
    ParserPtr parser(cmark_parser_new(options));
    // The library's strikethrough is left out: it would also strike through single tildes.
    for (const char* name : {"table", "autolink", "tasklist"}) {
        if (!tables && std::string_view(name) == "table") continue;
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser.get(), extension);
        }
    }
    for (const SyntaxExtensionPtr& extension : own_extensions) {
        cmark_parser_attach_syntax_extension(parser.get(), extension.get());
    }
    attach_math_spans(parser.get(), math.get());
    for (std::size_t at = 0; at < source.size(); at += kFeedBytes) {
        if (auto check = cancellation::check_operation(operation); !check) return fail(std::move(check).error());
        const std::string_view piece = source.substr(at, kFeedBytes);
        cmark_parser_feed(parser.get(), piece.data(), piece.size());
    }
    // The last line is read before inline text is parsed; then the math escapes are set again
    // (a table row resets them).
    if (!source.empty() && source.back() != '\n') cmark_parser_feed(parser.get(), "\n", 1);
    leave_parentheses_to_math(parser.get());
    NodePtr document(cmark_parser_finish(parser.get()));
    if (auto check = cancellation::check_operation(operation); !check) return fail(std::move(check).error());
    RenderedHtmlPtr html(
        cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get())));
    if (auto check = cancellation::check_operation(operation); !check) return fail(std::move(check).error());
    return std::string(html ? html.get() : "");
}

}  // namespace

CoreResult<std::string> render_html(const MarkdownRenderRequest& request, const cancellation::OperationContext& operation) {
    const std::string_view source = without_front_matter(request.source);
    const SourceShape shape = measure_source(source);
    if (!shape.renderable) return preformatted(source);
    auto html = render_markdown(source, shape.tables, operation);
    if (!html) return html;
    if (!within_parser_limits(*html)) return preformatted(source);
    return sanitize_html(*html, SanitizeOptions{"ombly-heading-", true, true}, operation);
}

}  // namespace ombly::markdown

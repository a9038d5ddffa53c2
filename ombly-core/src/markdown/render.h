// `markdown.render`: Markdown to HTML that is safe to show inside the IDE (rendered with the
// GitHub extensions and this module's own: subscript and strikethrough, superscript, math,
// inline footnotes and description lists; raw HTML passed through, then cleaned by an
// allow-list sanitizer).
//
// Neither the Markdown parser nor the HTML parser can be stopped once started, and both have
// shapes of input on which their work or output grows faster than the input. So the source is
// measured before the Markdown parser runs (source_shape.h) and its HTML before the HTML parser
// runs (html_shape.h); a document past those limits is shown as plain text (tables past theirs
// stay text), and the request's cancellation and deadline are checked between the stages.
#pragma once

#include <string>
#include <string_view>

#include "codec/codec.h"
#include "protocol/cancellation.h"
#include "protocol/core_error.h"

namespace ombly::markdown {

struct MarkdownRenderRequest {
    std::string source;
};

// The sanitized HTML, or `cancelled` / `timed_out` when `operation` is stopped meanwhile.
CoreResult<std::string> render_html(const MarkdownRenderRequest& request,
                                    const cancellation::OperationContext& operation = {});

}  // namespace ombly::markdown

template <>
struct ombly::codec::Record<ombly::markdown::MarkdownRenderRequest> {
    using T = ombly::markdown::MarkdownRenderRequest;
    static constexpr std::string_view name = "MarkdownRenderRequest";
    static constexpr auto fields = std::tuple{required("source", &T::source)};
};

// `markdown.render`: Markdown to HTML that is safe to show inside the IDE (rendered with the
// GitHub extensions, raw HTML passed through, then cleaned by an allow-list sanitizer).
#pragma once

#include <string>
#include <string_view>

#include "codec/codec.h"

namespace ombly::markdown {

struct MarkdownRenderRequest {
    std::string source;
};

std::string render_html(const MarkdownRenderRequest& request);
// The renderer's HTML before sanitising (front matter removed, source positions on blocks).
std::string render_unsanitized(std::string_view source);

}  // namespace ombly::markdown

template <>
struct ombly::codec::Record<ombly::markdown::MarkdownRenderRequest> {
    using T = ombly::markdown::MarkdownRenderRequest;
    static constexpr std::string_view name = "MarkdownRenderRequest";
    static constexpr auto fields = std::tuple{required("source", &T::source)};
};

#include "lsp/builtin_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly {
namespace {

struct LspTextResponse {
    std::string text;
};

struct LspHoverResponse {
    std::optional<LspHover> hover;
};

struct LspCompletionResponse {
    std::vector<LspCompletionItem> items;
};

struct LspNavigationResponse {
    std::vector<LspNavigationLocation> locations;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<LspHover> {
    using T = LspHover;
    static constexpr std::string_view name = "LspHover";
    static constexpr auto fields = std::tuple{
        required("contents", &T::contents),
        required("isMarkdown", &T::is_markdown),
        required("range", &T::range),
    };
};

template <>
struct Record<LspCompletionTextEdit> {
    using T = LspCompletionTextEdit;
    static constexpr std::string_view name = "LspCompletionTextEdit";
    static constexpr auto fields = std::tuple{
        required("range", &T::range),
        required("newText", &T::new_text),
    };
};

template <>
struct Record<LspCompletionItem> {
    using T = LspCompletionItem;
    static constexpr std::string_view name = "LspCompletionItem";
    static constexpr auto fields = std::tuple{
        required("label", &T::label),
        required("insertText", &T::insert_text),
        optional("kind", &T::kind).null_when_none(),
        optional("detail", &T::detail).null_when_none(),
        required("textEdit", &T::text_edit),
    };
};

template <>
struct Record<LspNavigationLocation> {
    using T = LspNavigationLocation;
    static constexpr std::string_view name = "LspNavigationLocation";
    static constexpr auto fields = std::tuple{
        required("filePath", &T::file_path),
        required("range", &T::range),
        required("isReadOnly", &T::is_read_only),
        optional("displayPath", &T::display_path).null_when_none(),
    };
};

template <>
struct Record<LspTextResponse> {
    using T = LspTextResponse;
    static constexpr std::string_view name = "LspTextResponse";
    static constexpr auto fields = std::tuple{required("text", &T::text)};
};

template <>
struct Record<LspHoverResponse> {
    using T = LspHoverResponse;
    static constexpr std::string_view name = "LspHoverResponse";
    static constexpr auto fields = std::tuple{optional("hover", &T::hover).null_when_none()};
};

template <>
struct Record<LspCompletionResponse> {
    using T = LspCompletionResponse;
    static constexpr std::string_view name = "LspCompletionResponse";
    static constexpr auto fields = std::tuple{required("items", &T::items)};
};

template <>
struct Record<LspNavigationResponse> {
    using T = LspNavigationResponse;
    static constexpr std::string_view name = "LspNavigationResponse";
    static constexpr auto fields = std::tuple{required("locations", &T::locations)};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_lsp_edit_response(std::string text) { return codec::encode(LspTextResponse{std::move(text)}); }

json::Value encode_lsp_hover_response(std::optional<LspHover> hover) {
    return codec::encode(LspHoverResponse{std::move(hover)});
}

json::Value encode_lsp_completion_response(std::vector<LspCompletionItem> items) {
    return codec::encode(LspCompletionResponse{std::move(items)});
}

json::Value encode_lsp_navigation_response(std::vector<LspNavigationLocation> locations) {
    return codec::encode(LspNavigationResponse{std::move(locations)});
}

}  // namespace ombly

#include "editor/line_edit_responses.h"

#include <tuple>

#include "codec/codec.h"

namespace ombly {
namespace {

struct CommentTokenResponse {
    std::optional<std::string> token;
};

}  // namespace
}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<editor::LineEditResponse> {
    using T = editor::LineEditResponse;
    static constexpr std::string_view name = "LineEditResponse";
    static constexpr auto fields = std::tuple{
        required("applied", &T::applied),
        optional("text", &T::text),
        optional("replacedStart", &T::replaced_start),
        optional("replacedLength", &T::replaced_length),
        optional("selectionStart", &T::selection_start),
        optional("selectionLength", &T::selection_length),
    };
};

template <>
struct Record<CommentTokenResponse> {
    using T = CommentTokenResponse;
    static constexpr std::string_view name = "CommentTokenResponse";
    static constexpr auto fields = std::tuple{optional("token", &T::token).null_when_none()};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_editor_line_edit_response(editor::LineEditResponse response) { return codec::encode(response); }

json::Value encode_comment_token_response(std::optional<std::string> token) {
    return codec::encode(CommentTokenResponse{std::move(token)});
}

}  // namespace ombly

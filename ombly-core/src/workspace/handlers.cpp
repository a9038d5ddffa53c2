#include "workspace/handlers.h"

#include "document/lifecycle.h"
#include "markdown/render.h"
#include "workspace/file_commands.h"
#include "workspace/search_match.h"
#include "workspace/workspace_search.h"

namespace ombly::workspace {

namespace {

// Decodes with the codec table, runs `command`, encodes its answer with `encode`.
template <typename Request, typename Command, typename Encode>
CoreResult<json::Value> serve(CommandCall& call, Command command, Encode encode) {
    auto request = decode_payload<Request>(call);
    if (!request) return fail(std::move(request).error());
    auto answer = command(*request);
    if (!answer) return fail(std::move(answer).error());
    return encode(*answer);
}

template <typename T>
json::Value encode_record(const T& value) {
    return codec::encode(value);
}

}  // namespace

CoreResult<json::Value> serve_file_read(CommandCall& call) {
    return serve<FileReadRequest>(call, files::read_file_command, encode_record<files::FileReadResponse>);
}

CoreResult<json::Value> serve_file_write(CommandCall& call) {
    return serve<FileWriteRequest>(call, files::write_file_command, encode_record<files::FileWriteResponse>);
}

CoreResult<json::Value> serve_classify_text(CommandCall& call) {
    const std::string* text = payload_text(call, "text");
    if (!text) return fail(core_error_from_message("Decoded document text is required"));
    json::Object out;
    out.append_new("isPlainText", json::Value(files::is_plain_text(*text)));
    return json::Value(std::move(out));
}

CoreResult<json::Value> serve_search(CommandCall& call) {
    return serve<SearchRequest>(call, files::handle_workspace_search, files::encode_search_matches);
}

CoreResult<json::Value> serve_document_lifecycle(CommandCall& call) {
    return serve<document::DocumentLifecycleRequest>(call, document::decide_lifecycle,
                                                     document::encode_document_lifecycle_decision);
}

CoreResult<json::Value> serve_markdown_render(CommandCall& call) {
    auto request = decode_payload<markdown::MarkdownRenderRequest>(call);
    if (!request) return fail(std::move(request).error());
    json::Object out;
    out.append_new("html", json::Value(markdown::render_html(*request)));
    return json::Value(std::move(out));
}

}  // namespace ombly::workspace

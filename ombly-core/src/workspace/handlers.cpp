#include "workspace/handlers.h"

#include "document/lifecycle.h"
#include "markdown/render.h"
#include "runtime/serve_request.h"
#include "workspace/file_commands.h"
#include "workspace/indexing_leases.h"
#include "workspace/listing.h"
#include "workspace/replace_preview.h"
#include "workspace/search_everywhere.h"
#include "workspace/search_index_commands.h"
#include "workspace/search_match.h"
#include "workspace/workspace_search.h"

namespace ombly::workspace {

namespace {

template <typename T>
json::Value encode_record(const T& value) {
    return codec::encode(value);
}

}  // namespace

CoreResult<json::Value> serve_file_read(CommandCall& call) {
    return serve_request<FileReadRequest>(call, files::read_file_command, encode_record<files::FileReadResponse>);
}

CoreResult<json::Value> serve_file_write(CommandCall& call) {
    return serve_request<FileWriteRequest>(call, files::write_file_command, encode_record<files::FileWriteResponse>);
}

CoreResult<json::Value> serve_classify_text(CommandCall& call) {
    const std::string* text = payload_text(call, "text");
    if (!text) return fail(core_error_from_message("Decoded document text is required"));
    json::Object out;
    out.append_new("isPlainText", json::Value(files::is_plain_text(*text)));
    return json::Value(std::move(out));
}

CoreResult<json::Value> serve_search(CommandCall& call) {
    return serve_request<SearchRequest>(call, files::handle_workspace_search, files::encode_search_matches);
}

CoreResult<json::Value> serve_document_lifecycle(CommandCall& call) {
    return serve_request<document::DocumentLifecycleRequest>(call, document::decide_lifecycle,
                                                     document::encode_document_lifecycle_decision);
}

CoreResult<json::Value> serve_markdown_render(CommandCall& call) {
    auto request = decode_payload<markdown::MarkdownRenderRequest>(call);
    if (!request) return fail(std::move(request).error());
    auto html = markdown::render_html(*request, call.context.operation);
    if (!html) return fail(std::move(html).error());
    json::Object out;
    out.append_new("html", json::Value(std::move(html).value()));
    return json::Value(std::move(out));
}

CoreResult<json::Value> serve_search_everywhere(CommandCall& call) {
    auto request = decode_search_page_request(call.payload);
    if (!request) return fail(payload_failure(call.command, request.error()));
    return search_paging::search_everywhere(call.context, *request);
}

CoreResult<json::Value> serve_replace_preview(CommandCall& call) {
    return serve_request<ReplacementPreviewRequest>(call, files::handle_replace_preview, files::encode_replacement_preview);
}

CoreResult<json::Value> serve_list_directories(CommandCall& call) {
    return serve_request<DirectoryListingRequest>(call, files::list_directories, files::encode_directory_listing);
}

CoreResult<json::Value> serve_snapshot(CommandCall& call) {
    return serve_request<WorkspaceSnapshotRequest>(call, files::workspace_snapshot, files::encode_snapshot);
}

CoreResult<json::Value> serve_filter_changes(CommandCall& call) {
    auto request = decode_change_filter_request(call.payload);
    if (!request) return fail(payload_failure(call.command, request.error()));
    json::Array kept;
    for (std::string& path : files::filter_changes(*request)) kept.push_back(json::Value(std::move(path)));
    return json::Value(std::move(kept));
}

CoreResult<json::Value> serve_search_index_warm(CommandCall& call) {
    return serve_request<SearchIndexRequest>(call, search_index::warm_command, search_index::encode_search_index_status);
}

CoreResult<json::Value> serve_search_index_update(CommandCall& call) {
    return serve_request<SearchIndexUpdateRequest>(call, search_index::update_command,
                                           search_index::encode_search_index_status);
}

CoreResult<json::Value> serve_search_index_invalidate(CommandCall& call) {
    auto request = decode_payload<SearchIndexRequest>(call);
    if (!request) return fail(std::move(request).error());
    search_index::invalidate_command(call.context, *request);
    return json::Value(json::Object{});
}

CoreResult<json::Value> serve_configure_indexing(CommandCall& call) {
    auto request = decode_configure_indexing_request(call.payload);
    if (!request) return fail(payload_failure(call.command, request.error()));
    auto status = indexing::configure(call.context, std::move(request).value());
    if (!status) return fail(std::move(status).error());
    return indexing::encode_indexing_status(*status);
}

CoreResult<json::Value> serve_refresh_indexing(CommandCall& call) {
    return serve_request<RefreshIndexingRequest>(call, indexing::refresh_lease, indexing::encode_indexing_status);
}

CoreResult<json::Value> serve_release_indexing(CommandCall& call) {
    auto request = decode_payload<ReleaseIndexingRequest>(call);
    if (!request) return fail(std::move(request).error());
    auto released = indexing::release_lease(call.context, *request, false);
    if (!released) return fail(std::move(released).error());
    json::Object out;
    out.append_new("released", json::Value(*released));
    return json::Value(std::move(out));
}

}  // namespace ombly::workspace

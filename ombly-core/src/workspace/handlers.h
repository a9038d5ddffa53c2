// The dispatcher's entries for the workspace, document and Markdown commands: each decodes
// its payload, runs the command and encodes the answer.
#pragma once

#include "runtime/command_call.h"

namespace ombly::workspace {

CoreResult<json::Value> serve_file_read(CommandCall& call);
CoreResult<json::Value> serve_file_write(CommandCall& call);
CoreResult<json::Value> serve_classify_text(CommandCall& call);
CoreResult<json::Value> serve_search(CommandCall& call);
CoreResult<json::Value> serve_search_everywhere(CommandCall& call);
CoreResult<json::Value> serve_replace_preview(CommandCall& call);
CoreResult<json::Value> serve_list_directories(CommandCall& call);
CoreResult<json::Value> serve_snapshot(CommandCall& call);
CoreResult<json::Value> serve_filter_changes(CommandCall& call);
CoreResult<json::Value> serve_search_index_warm(CommandCall& call);
CoreResult<json::Value> serve_search_index_update(CommandCall& call);
CoreResult<json::Value> serve_search_index_invalidate(CommandCall& call);
CoreResult<json::Value> serve_configure_indexing(CommandCall& call);
CoreResult<json::Value> serve_refresh_indexing(CommandCall& call);
CoreResult<json::Value> serve_release_indexing(CommandCall& call);
CoreResult<json::Value> serve_document_lifecycle(CommandCall& call);
CoreResult<json::Value> serve_markdown_render(CommandCall& call);

}  // namespace ombly::workspace

#include "git/history/history_overview.h"

#include "diagnostics/core_events.h"
#include "git/history/history_page.h"
#include "git/history/references.h"
#include "git/history/session_store.h"
#include "runtime/core.h"

namespace ombly::git::history {

CoreResult<json::Value> serve_history(CommandCall& call) {
    auto request = decode_payload<git::wire::GitHistoryRequest>(call);
    if (!request) return fail(std::move(request).error());
    auto listed = references(call.context, request->root);
    if (!listed) return fail(std::move(listed).error());
    git::wire::GitHistoryPageRequest page_request;
    page_request.root = request->root;
    page_request.reference = request->reference;
    page_request.limit = request->limit;
    auto page = history_page(call.context, std::move(page_request));
    if (!page) return fail(std::move(page).error());
    if (page->next_cursor) {
        if (auto closed =
                call.context.core.history_sessions().close_cursor(call.context, request->root, *page->next_cursor);
            !closed) {
            diagnostics::report_core_error(call.context.core.core_events(), "vcs.history.cleanup_failed", "cursor",
                                           closed.error().code);
        }
    }
    git::reads::GitHistoryResponse response;
    response.references = std::move(listed->references);
    response.recent_references = std::move(listed->recent_references);
    response.commits = std::move(page->commits);
    response.has_more = page->has_more;
    response.user_name = std::move(listed->user_name);
    response.user_email = std::move(listed->user_email);
    return git::reads::encode_git_history_response(std::move(response));
}

}  // namespace ombly::git::history

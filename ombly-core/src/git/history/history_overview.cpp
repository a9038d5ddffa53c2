#include "git/history/history_overview.h"

#include "diagnostics/core_events.h"
#include "git/history/history_page.h"
#include "git/history/references.h"
#include "git/history/session_store.h"
#include "runtime/core.h"
#include "runtime/serve_request.h"

namespace ombly::git::history {

namespace {

CoreResult<json::Value> history_reply(RequestContext& context, const git::wire::GitHistoryRequest& request) {
    auto listed = references(context, request.root);
    if (!listed) return fail(std::move(listed).error());
    git::wire::GitHistoryPageRequest page_request;
    page_request.root = request.root;
    page_request.reference = request.reference;
    page_request.limit = request.limit;
    auto page = history_page(context, std::move(page_request));
    if (!page) return fail(std::move(page).error());
    if (page->next_cursor) {
        if (auto closed =
                context.core.history_sessions().close_cursor(context, request.root, *page->next_cursor);
            !closed) {
            diagnostics::report_core_error(context.core.core_events(), "vcs.history.cleanup_failed", "cursor",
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

}  // namespace

CoreResult<json::Value> serve_history(CommandCall& call) {
    return serve_request<git::wire::GitHistoryRequest>(call, history_reply);
}

}  // namespace ombly::git::history

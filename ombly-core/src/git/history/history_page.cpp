#include "git/history/history_page.h"

#include <algorithm>

#include "git/history/history_record.h"
#include "git/history/session_store.h"
#include "git/repository/git_result.h"
#include "git/repository/git_text.h"
#include "git/repository/head_state.h"
#include "git/repository/workspace_paths.h"
#include "runtime/core.h"
#include "runtime/serve_request.h"

namespace ombly::git::history {
namespace {

git::reads::GitHistoryPageResponse empty_page() { return git::reads::GitHistoryPageResponse{}; }

CoreStatus check_reference(const std::optional<std::string>& reference) {
    if (!reference || reference->empty()) return Ok{};
    if (reference->front() == '-' || reference->find('\0') != std::string::npos) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Invalid Git reference"));
    }
    return Ok{};
}

// True when the page is empty because HEAD has no commit yet.
CoreResult<bool> head_is_unborn(const RequestContext& context, const std::string& workspace,
                                const std::optional<std::string>& reference) {
    if (reference != std::optional<std::string>("HEAD")) return false;
    auto verified = repository::run_recorded(context, workspace, {"rev-parse", "--verify", "HEAD^{commit}"});
    if (!verified) return fail(std::move(verified).error());
    if (verified->exit_code == 0) return false;
    return repository::is_head_unborn(context, workspace);
}

std::uint64_t page_limit(std::uint64_t limit, std::uint64_t remaining) {
    if (limit == 0) return 1;
    return std::max<std::uint64_t>(1, std::min(limit, remaining));
}

CoreResult<git::reads::GitHistoryPageResponse> offset_page(const RequestContext& context, const git::wire::GitHistoryPageRequest& request) {
    const std::uint64_t offset = request.offset->value;
    if (offset >= kMaxSessionEntries) return empty_page();
    if (CoreStatus checked = check_reference(request.reference); !checked) return fail(checked.error());
    auto workspace = repository::validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    auto unborn = head_is_unborn(context, *workspace, request.reference);
    if (!unborn) return fail(std::move(unborn).error());
    if (*unborn) return empty_page();
    const std::uint64_t size = page_limit(request.limit.value, kMaxSessionEntries - offset);
    std::vector<std::string> arguments{"log"};
    if (!request.reference) {
        arguments.emplace_back("--exclude=refs/ombly/*");
        arguments.emplace_back("--all");
    }
    arguments.emplace_back(request.order == HistoryOrder::Date ? "--date-order" : "--topo-order");
    arguments.emplace_back("--decorate=short");
    arguments.emplace_back("--decorate-refs-exclude=refs/ombly/*");
    arguments.emplace_back("--skip");
    arguments.push_back(std::to_string(offset));
    arguments.emplace_back("-n");
    arguments.push_back(std::to_string(size + 1));
    arguments.emplace_back(kHistoryDateArgument);
    arguments.emplace_back(kHistoryPrettyArgument);
    if (request.reference) {
        arguments.emplace_back("--end-of-options");
        arguments.push_back(*request.reference);
        arguments.emplace_back("--");
    }
    auto result = repository::run_recorded(context, *workspace, std::move(arguments));
    if (!result) return fail(std::move(result).error());
    if (result->exit_code != 0) {
        return fail(CoreError::with_details(CoreErrorCode::ProcessFailed, "Git history failed", result->output));
    }
    git::reads::GitHistoryPageResponse page;
    std::uint64_t found = 0;
    for (const std::string_view line : split_lines(result->output)) {
        auto entry = parse_history_record(line);
        if (!entry) continue;
        ++found;
        if (page.commits.size() < size) page.commits.push_back(std::move(*entry));
    }
    page.has_more = found > size && offset + size < kMaxSessionEntries;
    if (page.has_more) page.next_offset = offset + page.commits.size();
    return page;
}

bool session_matches(const HistorySession& session, const std::string& workspace, const git::wire::GitHistoryPageRequest& request) {
    return session.root == workspace && repository::same_path(session.local_root, workspace) && session.reference == request.reference &&
           session.date_order == (request.order == HistoryOrder::Date);
}

CoreResult<git::reads::GitHistoryPageResponse> cursor_page(const RequestContext& context, const git::wire::GitHistoryPageRequest& request) {
    SessionStore& store = context.core.history_sessions();
    auto workspace = repository::validate_workspace(context, request.root);
    if (!workspace) return fail(std::move(workspace).error());
    if (CoreStatus checked = check_reference(request.reference); !checked) return fail(checked.error());
    if (!request.cursor) {
        auto unborn = head_is_unborn(context, *workspace, request.reference);
        if (!unborn) return fail(std::move(unborn).error());
        if (*unborn) return empty_page();
    }
    store.expire_idle_sessions();
    std::unique_ptr<HistorySession> session;
    std::optional<SlotReservation> reservation;
    if (!request.cursor) {
        auto reserved = store.reserve_session_slot();
        if (!reserved) return fail(std::move(reserved).error());
        reservation.emplace(std::move(*reserved));
        auto started =
            start_history_stream(context, *workspace, request.reference, request.order == HistoryOrder::Date);
        if (!started) {
            store.release_session_slot(std::move(*reservation));
            return fail(std::move(started).error());
        }
        session = std::move(*started);
    } else {
        auto taken = store.take_session(*request.cursor);
        if (!taken) return fail(std::move(taken).error());
        if (!*taken) return fail(invalid_cursor_error(*request.cursor));
        session = std::move((*taken)->session);
        reservation.emplace(std::move((*taken)->reservation));
    }
    if (!session_matches(*session, *workspace, request)) {
        const std::string cursor = session->cursor;
        if (CoreStatus stored = store.store_session(std::move(*reservation), std::move(session)); !stored) {
            return fail(stored.error());
        }
        return fail(invalid_cursor_error(cursor));
    }
    const std::uint64_t remaining = kMaxSessionEntries - std::min(session->delivered, kMaxSessionEntries);
    auto page =
        read_history_page(context, *session, page_limit(request.limit.value, std::max<std::uint64_t>(remaining, 1)));
    if (!page) {
        close_history_stream(std::move(session));
        store.release_session_slot(std::move(*reservation));
        return fail(std::move(page).error());
    }
    git::reads::GitHistoryPageResponse response;
    response.commits = std::move(page->entries);
    if (page->has_more) {
        session->last_used = std::chrono::steady_clock::now();
        response.next_cursor = session->cursor;
        response.has_more = true;
        if (CoreStatus stored = store.store_session(std::move(*reservation), std::move(session)); !stored) {
            return fail(stored.error());
        }
        return response;
    }
    close_history_stream(std::move(session));
    store.release_session_slot(std::move(*reservation));
    return response;
}

}  // namespace

CoreResult<git::reads::GitHistoryPageResponse> history_page(const RequestContext& context, git::wire::GitHistoryPageRequest request) {
    if (request.cursor && request.offset) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Git history page cannot combine cursor and offset"));
    }
    if (request.offset) return offset_page(context, request);
    return cursor_page(context, request);
}

CoreResult<json::Value> serve_history_page(CommandCall& call) {
    return serve_request<git::wire::GitHistoryPageRequest>(call, history_page, git::reads::encode_git_history_page_response);
}

}  // namespace ombly::git::history

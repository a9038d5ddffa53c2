#include "runtime/core.h"

#include <array>
#include <atomic>

#include "authentication/authentication_registry.h"
#include "diagnostics/core_events.h"
#include "diagnostics/helper_failures.h"
#include "git/executable_cache.h"
#include "git/history/session_store.h"
#include "git/host_errors.h"
#include "git/repository_write_lock.h"
#include "protocol/cancellation.h"
#include "remote/sessions.h"
#include "runtime/command_handlers.h"
#include "runtime/core_entry.h"
#include "runtime/dispatcher.h"
#include "workspace/indexing_policy.h"
#include "workspace/search_index.h"

namespace ombly {

// Declared in the order they may depend on each other: the event buffer first (history
// sessions report into it while they close), the history sessions last (destroyed first).
struct Core::Tables {
    std::shared_ptr<diagnostics::core_events::EventBuffer> events =
        std::make_shared<diagnostics::core_events::EventBuffer>();
    diagnostics::HelperFailureReceiver helper_failures{*events};
    cancellation::OperationRegistry operations;
    remote::SessionTable remote_sessions;
    git::RepositoryWriteLocks write_locks;
    indexing::Registry indexing_policies;
    search_index::IndexCache search_indexes;
    authentication::AuthenticationRegistry authentication;
    git::history::SessionStore history_sessions;
    git::ExecutableCache git_executables;
    std::array<std::atomic<CommandHandler>, kCoreCommandCount> replaced_handlers{};
};

Core::Core() : tables_(std::make_unique<Tables>()) {
    // The helper libraries' hooks and the process layer's clean-up callback are process-wide;
    // they are filled once, by the first core, and report to the oldest core alive.
    diagnostics::install_helper_failure_hooks();
    git::install_host_failure_bridge();
}

Core::~Core() = default;

std::string Core::handle(std::string_view request_text) { return serve(request_text, nullptr, nullptr); }

std::string Core::handle_nested(const RequestContext& outer, std::string_view request_text) {
    return serve(request_text, outer.events, outer.request_sink);
}

namespace {

// Writes the response of `dispatch()`. An internal fault (out of memory, a broken invariant in
// a handler) must not cross the core's boundary; the caller then gets the same answer as for an
// unwritable response.
template <typename Dispatch>
std::string written_response(Dispatch&& dispatch) {
    try {
        auto text = write_core_response(dispatch());
        if (!text) return encoding_fallback_response();
        return std::move(text).value();
    } catch (...) {
        return encoding_fallback_response();
    }
}

}  // namespace

std::string Core::serve(std::string_view request_text, git::ExecutionEventContext* events,
                        const request_events::RequestEventSink* request_sink) {
    return written_response([&] { return dispatch_core_command(*this, request_text, events, request_sink); });
}

AdmittedRequest Core::admit(std::string_view request_text, Result<json::Value, json::ReadError> parsed) {
    try {
        return admit_core_request(*this, request_text, std::move(parsed));
    } catch (...) {
        AdmittedRequest faulted{fail(json::ReadError{}), std::nullopt};
        faulted.internal_fault = true;
        return faulted;
    }
}

std::string Core::serve_admitted(AdmittedRequest admitted) {
    if (admitted.internal_fault) return encoding_fallback_response();
    return written_response([&] { return run_admitted_request(*this, std::move(admitted), nullptr, nullptr); });
}

bool Core::cancel_operation(const std::string& key) { return tables_->operations.cancel_operation(key); }

cancellation::OperationRegistry& Core::operations() { return tables_->operations; }
remote::SessionTable& Core::remote_sessions() { return tables_->remote_sessions; }
git::history::SessionStore& Core::history_sessions() { return tables_->history_sessions; }
git::RepositoryWriteLocks& Core::write_locks() { return tables_->write_locks; }
indexing::Registry& Core::indexing_policies() { return tables_->indexing_policies; }
search_index::IndexCache& Core::search_indexes() { return tables_->search_indexes; }
diagnostics::core_events::EventBuffer& Core::core_events() { return *tables_->events; }
std::shared_ptr<diagnostics::core_events::EventBuffer> Core::shared_core_events() { return tables_->events; }
authentication::AuthenticationRegistry& Core::authentication() { return tables_->authentication; }
git::ExecutableCache& Core::git_executables() { return tables_->git_executables; }

CommandHandler Core::handler_for(CoreCommand command) const {
    const auto index = static_cast<std::size_t>(command);
    if (CommandHandler replaced = tables_->replaced_handlers[index].load(std::memory_order_acquire)) return replaced;
    return built_in_handler_for(command);
}

void Core::replace_handler_for_testing(CoreCommand command, CommandHandler handler) {
    tables_->replaced_handlers[static_cast<std::size_t>(command)].store(handler, std::memory_order_release);
}

}  // namespace ombly

// The core object: it owns every table that outlives a request (running operations, remote
// sessions, history sessions, repository write locks, indexing policies, search indexes, the
// buffer of its own diagnostic events, open authentication requests) and serves requests
// against them. Whoever drives the core constructs one (the desktop's application state, the
// console driver, each test); two cores in one process share none of these tables.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "git/execution_events.h"
#include "base/result.h"
#include "json/reader.h"
#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/core_command.h"

namespace ombly {

struct AdmittedRequest;
struct CommandCall;
struct RequestContext;
namespace request_events {
struct RequestEventSink;
}
using CommandHandler = CoreResult<json::Value> (*)(CommandCall& call);

namespace authentication {
class AuthenticationRegistry;
}
namespace cancellation {
class OperationRegistry;
}
namespace diagnostics::core_events {
class EventBuffer;
}
namespace git {
class RepositoryWriteLocks;
}
namespace git {
class ExecutableCache;
}
namespace git::history {
class SessionStore;
}
namespace indexing {
struct Registry;
}
namespace remote {
class SessionTable;
}
namespace search_index {
class IndexCache;
}

class Core {
public:
    Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    // Every request must have ended; stored history sessions are closed.
    ~Core();

    // One request as JSON text in, one response as JSON text out. Never fails: every fault,
    // down to text that is not JSON, is answered with `ok` false. Callable from any number of
    // threads at once; a handler may call it again for a request of its own.
    std::string handle(std::string_view request_text);

    // The same with `sink` following the request: it receives the Git commands the request
    // runs and, at its end, "requestFinished" with the failure summary. The response text is
    // returned unchanged.
    std::string handle_with_events(std::string_view request_text, git::ExecutionEventSink sink);

    // A request that a handler of `outer` dispatches on its own thread: it has its own context,
    // but publishes into the outer request's event receiver (whose operation id it takes over).
    std::string handle_nested(const RequestContext& outer, std::string_view request_text);

    // Serving in two steps, for a driver that reads requests on one thread and serves them on
    // others. admit() reads `request_text`, which the caller parsed with request_read_options()
    // into `parsed`, and registers it: cancel_operation finds it and its deadline runs from
    // now, before any thread serves it. serve_admitted() runs it on any thread and answers as
    // handle() does. Neither throws.
    AdmittedRequest admit(std::string_view request_text, Result<json::Value, json::ReadError> parsed);
    std::string serve_admitted(AdmittedRequest admitted);

    // Flags the most recent running request under `key`; answers whether one was found.
    bool cancel_operation(const std::string& key);

    cancellation::OperationRegistry& operations();
    remote::SessionTable& remote_sessions();
    git::history::SessionStore& history_sessions();
    git::RepositoryWriteLocks& write_locks();
    indexing::Registry& indexing_policies();
    search_index::IndexCache& search_indexes();
    diagnostics::core_events::EventBuffer& core_events();
    // The same buffer, for owners that may outlive a request (history sessions and their readers).
    std::shared_ptr<diagnostics::core_events::EventBuffer> shared_core_events();
    authentication::AuthenticationRegistry& authentication();
    // The Git program each execution policy resolves to.
    git::ExecutableCache& git_executables();

    // The handler that serves `command` in this core.
    CommandHandler handler_for(CoreCommand command) const;
    // Serves `command` with `handler` from now on (null restores the built-in one). For test
    // harnesses that need a command with controlled timing; not used by the product.
    void replace_handler_for_testing(CoreCommand command, CommandHandler handler);

private:
    struct Tables;
    // Dispatches the request with the given event receivers (either may be null) and writes
    // its response.
    std::string serve(std::string_view request_text, git::ExecutionEventContext* events,
                      const request_events::RequestEventSink* request_sink);

    std::unique_ptr<Tables> tables_;
};

}  // namespace ombly

#include "remote/history_process_release.h"

namespace ombly::remote {

void release_remote_history_process(diagnostics::core_events::EventBuffer& events, RemoteHistoryProcess& process) {
    process.events.reset();
    if (!process.session) return;
    process.session->release_resource("process", process.process_id);

    json::Object params;
    params.append_new("processId", json::Value(process.process_id));
    params.append_new("force", json::Value(true));
    auto answer = process.session->request("process.kill", std::move(params), kHistoryKillTimeout);
    if (answer) return;
    const RemoteRequestFailure& failure = answer.error();
    if (failure.kind == RemoteRequestFailure::Kind::RemoteError && failure.remote_code == "UNKNOWN_RESOURCE") return;
    diagnostics::report_recovery_failure(events, "vcs.history.cleanup_failed", "remote-kill", failure.code_token(),
                                         "remote");
}

}  // namespace ombly::remote

#include "remote/history_process_release.h"

#include "diagnostics/core_events.h"

namespace ombly::remote {

namespace {

// The core's recovery-failure event: a fixed message with the stage, code and domain.
void report_recovery_failure(std::string_view event, std::string_view stage, std::string error_code,
                             std::string_view domain) {
    json::Object fields;
    fields.append_new("stage", json::Value(stage));
    fields.append_new("error", json::Value("Core recovery failed"));
    fields.append_new("error_code", json::Value(std::move(error_code)));
    fields.append_new("error_domain", json::Value(domain));
    if (!diagnostics::core_events::emit(event, std::move(fields), std::nullopt)) {
        diagnostics::core_events::record_dropped();
    }
}

}  // namespace

void release_remote_history_process(RemoteHistoryProcess& process) {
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
    report_recovery_failure("vcs.history.cleanup_failed", "remote-kill", failure.code_token(), "remote");
}

}  // namespace ombly::remote

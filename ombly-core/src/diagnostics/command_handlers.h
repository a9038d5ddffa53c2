// The handlers of the diagnostics.* core commands.
#pragma once

#include "runtime/command_call.h"

namespace ombly::diagnostics {

CoreResult<json::Value> serve_redact_text(CommandCall& call);
CoreResult<json::Value> serve_resolve_log_channel(CommandCall& call);
CoreResult<json::Value> serve_drain_core_events(CommandCall& call);
CoreResult<json::Value> serve_encode_log_batch(CommandCall& call);
CoreResult<json::Value> serve_prepare_log_event(CommandCall& call);
CoreResult<json::Value> serve_query_logs_v2(CommandCall& call);
CoreResult<json::Value> serve_parse_log_filter(CommandCall& call);
CoreResult<json::Value> serve_compose_log_filter(CommandCall& call);
CoreResult<json::Value> serve_query_logs(CommandCall& call);
CoreResult<json::Value> serve_format_log_records(CommandCall& call);
CoreResult<json::Value> serve_plan_log_retention(CommandCall& call);
CoreResult<json::Value> serve_plan_log_collection(CommandCall& call);
CoreResult<json::Value> serve_build_manifest(CommandCall& call);

}  // namespace ombly::diagnostics

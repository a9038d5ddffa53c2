#include "git/history/history_events.h"

#include <string>

#include "diagnostics/core_events.h"

namespace ombly::git::history {

void report_recovery_failure(std::string_view event, std::string_view stage, std::string_view error_code,
                             std::string_view error_domain) {
    json::Object fields;
    fields.append_new("stage", json::Value(stage));
    fields.append_new("error", json::Value("Core recovery failed"));
    fields.append_new("error_code", json::Value(error_code));
    fields.append_new("error_domain", json::Value(error_domain));
    if (!diagnostics::core_events::emit(event, std::move(fields), std::nullopt)) diagnostics::core_events::record_dropped();
}

void report_core_error(std::string_view event, std::string_view stage, CoreErrorCode code) {
    report_recovery_failure(event, stage, token_of(code), "core");
}

}  // namespace ombly::git::history

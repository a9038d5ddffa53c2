#include "git/host_errors.h"

#include <mutex>

#include "diagnostics/helper_failures.h"
#include "platform/process/cleanup_failures.h"

namespace ombly::git {
namespace {

using Code = CoreErrorCode;

void forward_cleanup_failure(std::string_view event, const platform::CleanupFields& fields) {
    diagnostics::FailureFields converted;
    converted.reserve(fields.size());
    for (const auto& [key, value] : fields) converted.emplace_back(key, json::Value(value));
    diagnostics::git_host_failure_hook().report(event, converted);
}

}  // namespace

CoreError launch_failure_error(const platform::BoundedRunFailure& failure, const std::optional<CoreError>& interruption) {
    using Kind = platform::BoundedRunFailure::Kind;
    const std::string text = failure.error ? failure.error->text() : std::string();
    switch (failure.kind) {
        case Kind::Start: return CoreError::with_details(Code::ProcessStartFailed, "Could not start Git", text);
        case Kind::Io: return CoreError::with_details(Code::ProcessFailed, "Could not read Git output", text);
        case Kind::Cancelled:
            if (interruption) return *interruption;
            return CoreError::make(Code::Cancelled, "Operation was cancelled");
        case Kind::OutputLimit: return CoreError::make(Code::ProcessFailed, "Git output exceeded the capture limit");
        case Kind::Cleanup:
            return CoreError::make(Code::ProcessFailed, "Git process cleanup did not complete within its deadline");
    }
    return CoreError::make(Code::ProcessFailed, "Git process cleanup did not complete within its deadline");
}

CoreError version_probe_error(const platform::IoError& error) {
    return CoreError::with_details(Code::ProcessStartFailed, "Could not inspect Git executable", error.text());
}

CoreError temporary_config_error(const platform::IoError& error) {
    return CoreError::with_details(Code::InvalidRequest, "Could not apply temporary Git configuration", error.text());
}

CoreError askpass_prepare_error(const platform::IoError& error) {
    return CoreError::with_details(Code::ProcessStartFailed, "Could not prepare Git authentication", error.text());
}

CoreError askpass_configure_error(const platform::IoError& error) {
    return CoreError::with_details(Code::ProcessStartFailed, "Could not configure Git authentication", error.text());
}

CoreError askpass_transport_error(const platform::IoError& error) {
    return CoreError::with_details(Code::ProcessFailed, "Git authentication transport failed", error.text());
}

void install_host_failure_bridge() {
    static std::once_flag once;
    std::call_once(once, [] { platform::set_cleanup_reporter(&forward_cleanup_failure); });
}

}  // namespace ombly::git

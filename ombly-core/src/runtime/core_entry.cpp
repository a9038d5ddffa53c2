#include "runtime/core_entry.h"

#include "authentication/askpass_client.h"
#include "diagnostics/helper_failures.h"
#include "git/host_errors.h"
#include "runtime/dispatcher.h"

namespace ombly {

std::string encoding_fallback_response() {
    // Written by hand: it must not depend on the writer that has just failed.
    return R"({"id":null,"ok":false,"error":{"code":"unknown","message":"Could not encode core response"}})";
}

std::string handle_core_request(std::string_view request_text) {
    diagnostics::install_helper_failure_hooks();
    git::install_host_failure_bridge();
    try {
        auto text = write_core_response(dispatch_core_command(request_text));
        if (!text) return encoding_fallback_response();
        return std::move(text).value();
    } catch (...) {
        // An internal fault (out of memory, a broken invariant in a handler) must not cross
        // the core's boundary; the caller gets the same answer as for an unwritable response.
        return encoding_fallback_response();
    }
}

bool run_askpass_helper(std::string_view prompt) {
    diagnostics::install_helper_failure_hooks();
    return static_cast<bool>(authentication::run_askpass_client(prompt));
}

}  // namespace ombly

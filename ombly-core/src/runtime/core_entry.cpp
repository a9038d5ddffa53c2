#include "runtime/core_entry.h"

#include "authentication/askpass_client.h"
#include "diagnostics/helper_failures.h"

namespace ombly {

std::string encoding_fallback_response() {
    // Written by hand: it must not depend on the writer that has just failed.
    return R"({"id":null,"ok":false,"error":{"code":"unknown","message":"Could not encode core response"}})";
}

bool run_askpass_helper(std::string_view prompt) {
    diagnostics::install_helper_failure_hooks();
    return static_cast<bool>(authentication::run_askpass_client(prompt));
}

}  // namespace ombly

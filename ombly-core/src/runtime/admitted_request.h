// A request read and entered in its core's operation registry but not run yet. From admission
// on, a cancel under its key finds it and its deadline runs, wherever it waits for a thread to
// serve it; dropping it unrun ends the registration.
#pragma once

#include <optional>

#include "base/result.h"
#include "json/reader.h"
#include "protocol/cancellation.h"
#include "runtime/core_request.h"

namespace ombly {

struct AdmittedRequest {
    Result<CoreRequest, json::ReadError> read;
    // Present exactly when the request was read.
    std::optional<cancellation::OperationGuard> operation;
    // Admission itself failed (out of memory); the request is answered as an internal fault.
    bool internal_fault = false;
};

}  // namespace ombly

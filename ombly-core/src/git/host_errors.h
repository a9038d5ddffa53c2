// How failures of the Git host (process runs, the askpass endpoint, the version probe, the
// child environment) become the core's errors.
#pragma once

#include <optional>

#include "platform/process/bounded_run.h"
#include "platform/process/io_error.h"
#include "protocol/core_error.h"

namespace ombly::git {

// Start → process_start_failed "Could not start Git"; Io → process_failed "Could not read Git
// output"; Cancelled → the interruption (or "Operation was cancelled"); OutputLimit → "Git
// output exceeded the capture limit"; Cleanup → "Git process cleanup did not complete within
// its deadline".
CoreError launch_failure_error(const platform::BoundedRunFailure& failure, const std::optional<CoreError>& interruption);
CoreError version_probe_error(const platform::IoError& error);
CoreError temporary_config_error(const platform::IoError& error);
CoreError askpass_prepare_error(const platform::IoError& error);
CoreError askpass_configure_error(const platform::IoError& error);
CoreError askpass_transport_error(const platform::IoError& error);

// Routes the Git host's clean-up failure events to the core's helper-failure recorder; once.
void install_host_failure_bridge();

}  // namespace ombly::git

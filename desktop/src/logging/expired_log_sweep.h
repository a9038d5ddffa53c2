// Deleting log files started 30 days ago or earlier from one folder (not its subfolders), on
// a thread of its own; the caller waits at most 2 seconds for the outcome.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "logging/reply_channel.h"

namespace ombly::logging {

// The note lines about files that could not be handled, or the failure text.
using ExpiredLogSweepOutcome = Result<std::vector<std::string>, std::string>;

void sweep_expired_logs(const std::filesystem::path& directory, ReplySender<ExpiredLogSweepOutcome> reply);
ExpiredLogSweepOutcome sweep_expired_logs_now(const std::filesystem::path& directory);

// Runs the sweep on a detached thread and waits at most 2 seconds: the notes, or one note
// "directory=<dir> reason=<text>" for a failure or silence.
std::vector<std::string> sweep_with_time_limit(const std::filesystem::path& directory);

}  // namespace ombly::logging

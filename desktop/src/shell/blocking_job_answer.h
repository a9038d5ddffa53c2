// Answers a UI command with the outcome of one job on the blocking pool: the job's value, or its
// failure's text as a plain JSON string. When the pool itself fails, CommandCall::run_blocking
// has already answered "Host task failed: ...".
#pragma once

#include <functional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

// Resolves the job's value.
void answer_value_from_blocking_job(const CommandCall& call,
                                    const std::function<Result<json::Value, std::string>()>& job);

// Resolves null when the job succeeds.
void answer_null_from_blocking_job(const CommandCall& call, const std::function<Status<std::string>()>& job);

}  // namespace ombly::desktop

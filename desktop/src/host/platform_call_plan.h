// What one platform method call becomes before it runs: the operation id, the flags that
// steer interactivity, timeout and event relay, and the core request envelope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "host/platform_command_table.h"
#include "json/value.h"

namespace ombly::desktop {

struct PlatformCallFlags {
    bool history_rewrite = false;
    bool auto_stash_pull = false;
    bool long_running = false;
    bool relay_git_events = false;
};

struct PlatformCallPlan {
    std::string operation_id;
    CoreCommandRequest request;
    PlatformCallFlags flags;
    std::string envelope;  // compact JSON text
};

// The UI's `operationId` when it is a non-empty string, else "windows-" and the next number
// of a process-wide counter starting at 1.
std::string platform_operation_id(const json::Value& args);

// Translation, flags, Git execution policy and envelope. `git_execution` is the argument as
// passed (none when absent or null).
Result<PlatformCallPlan, std::string> plan_platform_call(std::string_view method, const json::Value& args,
                                                         const std::optional<json::Value>& git_execution,
                                                         bool has_git_channel);

// "info" for operations whose lower-cased command names a notable verb, else "debug".
std::string_view platform_log_level(std::string_view core_command);

// The call's result from the core's reply: a value, or the error text for the UI.
Result<json::Value, std::string> interpret_platform_reply(std::string_view method, const PlatformCallFlags& flags,
                                                          const json::Value& reply);

}  // namespace ombly::desktop

// The translation of the UI's platform methods (snake_case Git verbs with camelCase
// arguments) into one core command and its payload. Pure: it runs nothing and keeps no state.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

struct CoreCommandRequest {
    std::string command;
    json::Object payload;
};

// The first failing rule gives the whole error message; no partial payload is returned.
Result<CoreCommandRequest, std::string> translate_platform_command(std::string_view method, const json::Value& args);

// True when the value is a JSON string that is empty or Unicode white space only.
bool is_blank_string(const json::Value& value);

}  // namespace ombly::desktop

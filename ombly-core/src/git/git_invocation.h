// One finished Git process as the core reports it: its arguments, its decoded output and its
// exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ombly::git {

struct GitInvocation {
    std::vector<std::string> arguments;
    std::string stdout_text;
    std::string stderr_text;
    std::int32_t exit_code = 0;

    friend bool operator==(const GitInvocation&, const GitInvocation&) = default;
};

}  // namespace ombly::git

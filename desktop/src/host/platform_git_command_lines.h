// Platform methods that the core serves only as a Git argument vector (`git.command`), and
// the hunk methods that become a patch for `git.apply`.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

// True when `method` is one of these rows; then `payload` is rewritten in place and the core
// command is returned, or the row's refusal.
bool is_git_command_line_method(std::string_view method);
Result<std::string, std::string> translate_git_command_line(std::string_view method, json::Object& payload);

// The unified-diff text of a hunk given as its file path and lines.
Result<std::string, std::string> build_hunk_patch(const json::Value& hunk);

}  // namespace ombly::desktop

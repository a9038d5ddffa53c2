// The one place where Git-derived text meets the process-wide secret redaction (secrets by key
// and token shape, home-directory paths) and the shared hiding of user information in remote
// addresses. Every text that redact_command_text returns passes through here; pointing this at
// the diagnostics store's redaction changes all of them at once.
#pragma once

#include <string>
#include <string_view>

namespace ombly::git {

// The user information of URLs (any scheme) and of scp-like addresses with a password becomes
// "redacted": "https://redacted@host/path".
std::string hide_user_info(std::string_view text);

std::string redact_shared_secrets(std::string text);

}  // namespace ombly::git

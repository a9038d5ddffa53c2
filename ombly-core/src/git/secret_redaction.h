// The one place where Git-derived text meets the process-wide secret redaction (secrets by key
// and token shape, home-directory paths). Every text that redact_command_text returns passes
// through here; pointing this at the diagnostics store's redaction changes all of them at once.
#pragma once

#include <string>

namespace ombly::execution_events {

std::string redact_shared_secrets(std::string text);

}  // namespace ombly::execution_events

#include "git/secret_redaction.h"

#include "diagnostics/redaction.h"

namespace ombly::execution_events {

std::string redact_shared_secrets(std::string text) { return diagnostics::redact_text(text); }

}  // namespace ombly::execution_events

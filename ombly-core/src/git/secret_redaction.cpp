#include "git/secret_redaction.h"

namespace ombly::execution_events {

// The diagnostics store's text redaction is not part of this build yet; until it is, URL user
// information (removed by the caller) is the only redaction applied.
std::string redact_shared_secrets(std::string text) { return text; }

}  // namespace ombly::execution_events

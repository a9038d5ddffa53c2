#include "git/secret_redaction.h"

#include "diagnostics/redaction.h"
#include "diagnostics/url_user_info.h"

namespace ombly::git {

std::string hide_user_info(std::string_view text) { return diagnostics::hide_url_user_info(text, "redacted"); }

std::string redact_shared_secrets(std::string text) { return diagnostics::redact_text(text); }

}  // namespace ombly::git

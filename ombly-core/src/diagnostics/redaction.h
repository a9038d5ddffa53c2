// Redaction of diagnostics text: the user information of URLs, credentials, sensitive
// assignments and query parameters, bare tokens recognisable by their shape, and the user's
// home directory. Safe to call from any thread; the patterns are compiled once per process.
#pragma once

#include <string>
#include <string_view>

namespace ombly::diagnostics {

// The text with every secret replaced by "<redacted>" (keys and parameter names kept; in a
// URL "scheme://<redacted>@host", see url_user_info.h) and the user's home folder by
// "<HOME>". Text without a match comes back unchanged. Never fails.
std::string redact_text(std::string_view text);

// "<redacted>" when the key names a secret (password, token, authorization, secret, API key,
// cookie; case, "-" and "_" ignored), otherwise redact_text of the value.
std::string redact_field_value(std::string_view key, std::string_view value);

// Cheap pre-checks for callers that redact many values: false means redact_text would give
// the text back unchanged, or redact_field_value would not hide the value by its key.
bool may_need_redaction(std::string_view text);

// Every pass of redact_text needs one of these bytes: may_need_redaction is false for a text
// with none of them.
inline constexpr std::string_view kRedactionTriggers = "=:_-/\\";
bool is_sensitive_key(std::string_view key);

}  // namespace ombly::diagnostics

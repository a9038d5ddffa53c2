// The user information of remote addresses, where a password or an access token travels:
// found and replaced by a placeholder. The one implementation behind the diagnostics
// redaction ("<redacted>"), the Git runner's command text ("redacted") and the application
// log. Linear in the text; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace ombly::diagnostics {

// Replaces by `placeholder`, keeping the "@" and everything around it:
// - in a URL of any scheme, any letter case ("HTTPS://user:pass@host", "git+ssh://user@host"),
//   everything between "://" and the last "@" before the next "/" or white space, as URL
//   parsers read it (a password may hold a raw "@"); in a URL that follows a quote or "<",
//   the closing quote or ">" ends that search too, so JSON and quoted text keep their next
//   values;
// - in an scp-like address with a password ("user:pass@host:path"), the user and password.
//   Without a password ("git@github.com:owner/repo") the user name stays: it is no secret.
// User information that is empty, or already hidden ("redacted", or holding "<redacted>" or
// "<HOME>"), is kept, so hiding a hidden text again changes nothing.
std::string hide_url_user_info(std::string_view text, std::string_view placeholder);

}  // namespace ombly::diagnostics

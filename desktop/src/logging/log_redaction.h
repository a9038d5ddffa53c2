// What keeps secrets, credentials, the user's profile folder and absolute paths out of the
// application log: free-text redaction, field-value redaction and the sensitive-key test.
// Pure functions over patterns compiled once per process; any thread may call them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace ombly::logging {

// The profile folder as case-insensitive literal patterns, held by the logging runtime.
using ProfilePathPatterns = std::vector<std::shared_ptr<const re2::RE2>>;

// Patterns of the profile folder named by HOME (this platform's USERPROFILE), built once per
// runtime: the text as read, and with backslashes turned into slashes.
ProfilePathPatterns profile_path_patterns();
ProfilePathPatterns profile_path_patterns_for(std::string_view profile);

std::string redact_log_text(const ProfilePathPatterns& profile, std::string_view text);
std::string redact_field_value(const ProfilePathPatterns& profile, std::string_view key, std::string_view value);
bool is_sensitive_key(std::string_view key);

// Every absolute path (quoted or bare, drive, UNC or POSIX) becomes "<redacted_path>".
std::string redact_absolute_paths(std::string text);

}  // namespace ombly::logging

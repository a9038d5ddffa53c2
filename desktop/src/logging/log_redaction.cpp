#include "logging/log_redaction.h"

#include <re2/re2.h>

#include <array>
#include <cstdlib>

#include "diagnostics/redaction.h"
#include "diagnostics/url_user_info.h"
#include "logging/text_limits.h"
#include "platform/system/user_folders.h"

namespace ombly::logging {

namespace {

std::unique_ptr<RE2> compile(const char* pattern) {
    RE2::Options options;
    options.set_log_errors(false);
    auto compiled = std::make_unique<RE2>(pattern, options);
    if (!compiled->ok()) std::abort();  // fixed patterns: a programming error
    return compiled;
}

const RE2& authorization_header() {
    static const auto pattern = compile(R"((?i)\b(authorization)\s*[:=]\s*(?:bearer|basic)\s+[^\s,;]+)");
    return *pattern;
}

const RE2& sensitive_assignment() {
    static const auto pattern = compile(R"((?i)\b(token|authorization|password|secret|api[_-]?key|cookie)\s*[:=]\s*[^\s,;]+)");
    return *pattern;
}

const RE2& sensitive_query() {
    static const auto pattern = compile(R"((?i)([?&](?:token|key|api_key|access_token|auth))=[^&#\s]+)");
    return *pattern;
}

const RE2& credential_shape() {
    static const auto pattern =
        compile(R"((?i)\b(?:gh[pousr]_[a-z0-9_]{8,}|github_pat_[a-z0-9_]{8,}|sk-[a-z0-9_-]{8,})\b)");
    return *pattern;
}

const RE2& windows_path() {
    static const auto pattern = compile(
        R"((?i)(?:"(?:[A-Z]:[\\/]|\\\\)[^"]+"|'(?:[A-Z]:[\\/]|\\\\)[^']+'|\b[A-Z]:[\\/][^\s"'<>|,;]+|\\\\[^\s"'<>|,;]+))");
    return *pattern;
}

// An absolute POSIX path: a slash that starts the text or follows a separator, then a name.
// A URL's "//" and a relative "a/b" are not paths here, so URLs stay readable; a colon
// ends the path, as in "open /x: failed".
const RE2& posix_path() {
    static const auto pattern = compile(R"((^|[\s=(\[{,"'])/[A-Za-z0-9._~+@%-][^\s"'<>|,;:]*)");
    return *pattern;
}

constexpr unsigned kAssign = 1, kQuery = 2, kToken = 4, kSlash = 8, kBackslash = 16, kColon = 32;

constexpr auto kTriggers = [] {
    std::array<unsigned char, 256> table{};
    table['='] = kAssign;
    table[':'] = kAssign | kColon;
    table['?'] = table['&'] = kQuery;
    table['_'] = table['-'] = kToken;
    table['/'] = kSlash;
    table['\\'] = kBackslash;
    return table;
}();

unsigned triggers(std::string_view text) {
    unsigned seen = 0;
    for (char c : text) seen |= kTriggers[static_cast<unsigned char>(c)];
    return seen;
}

void escape_line_breaks(std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out.push_back(c);
        }
    }
    text = std::move(out);
}

std::string escape_pattern_text(std::string_view text) { return RE2::QuoteMeta(re2::StringPiece(text.data(), text.size())); }

}  // namespace

ProfilePathPatterns profile_path_patterns_for(std::string_view profile) {
    ProfilePathPatterns patterns;
    std::string_view trimmed = profile;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
    if (trimmed.empty()) return patterns;
    std::string slashed(profile);
    for (char& c : slashed)
        if (c == '\\') c = '/';
    for (const std::string& text : {std::string(profile), slashed}) {
        RE2::Options options;
        options.set_case_sensitive(false);
        options.set_log_errors(false);
        auto compiled = std::make_shared<const RE2>(escape_pattern_text(text), options);
        if (compiled->ok()) patterns.push_back(std::move(compiled));
    }
    return patterns;
}

ProfilePathPatterns profile_path_patterns() {
    return profile_path_patterns_for(platform::system::home_folder().value_or(""));
}

std::string redact_log_text(const ProfilePathPatterns& profile, std::string_view text) {
    std::string result = cap_text(text, 16384, 16368);
    result = diagnostics::redact_text(result);
    escape_line_breaks(result);
    for (const auto& pattern : profile) RE2::GlobalReplace(&result, *pattern, "<redacted_path>");
    const unsigned seen = triggers(result);
    if (seen & kAssign) {
        RE2::GlobalReplace(&result, authorization_header(), "\\1=<redacted>");
        RE2::GlobalReplace(&result, sensitive_assignment(), "\\1=<redacted>");
    }
    if (seen & kQuery) RE2::GlobalReplace(&result, sensitive_query(), "\\1=<redacted>");
    if (seen & kToken) RE2::GlobalReplace(&result, credential_shape(), "<redacted>");
    if (seen & kColon) result = diagnostics::hide_url_user_info(result, "<redacted>");
    return result;
}

std::string redact_absolute_paths(std::string text) {
    const unsigned seen = triggers(text);
    if (seen & (kBackslash | kSlash)) RE2::GlobalReplace(&text, windows_path(), "<redacted_path>");
    if (seen & kSlash) RE2::GlobalReplace(&text, posix_path(), "\\1<redacted_path>");
    return text;
}

std::string redact_field_value(const ProfilePathPatterns& profile, std::string_view key, std::string_view value) {
    static constexpr std::string_view kPathKeys[] = {"directory",      "default_path",    "effective_dir",
                                                     "configured_dir", "effective_path",  "configured_path",
                                                     "previous_directory"};
    std::string result = redact_log_text(profile, value);
    for (std::string_view path_key : kPathKeys)
        if (key == path_key) return result;
    return redact_absolute_paths(std::move(result));
}

bool is_sensitive_key(std::string_view key) {
    static constexpr std::string_view kWords[] = {"token", "authorization", "password", "secret", "api_key", "cookie"};
    for (std::string_view word : kWords)
        if (key.find(word) != std::string_view::npos) return true;
    return false;
}

}  // namespace ombly::logging

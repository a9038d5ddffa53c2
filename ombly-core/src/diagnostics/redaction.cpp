#include "diagnostics/redaction.h"

#include <re2/re2.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/text/ascii_case.h"
#include "diagnostics/unicode_word.h"
#include "diagnostics/url_user_info.h"
#include "base/text/utf8.h"

namespace ombly::diagnostics {

namespace {

// RE2's `\s` and `\b` are ASCII-only. White space here is Unicode's: the control characters
// of White_Space plus the separators (\p{Z}); word boundaries are checked by hand around a
// match, as Unicode word characters (unicode_word.h).
#define OMBLY_WS "\\t\\n\\x0B\\f\\r\\x{85}\\p{Z}"

// Text that is not valid UTF-8 is searched byte by byte (Latin-1), so that a secret next to
// a stray byte is still found and the stray bytes come back unchanged.
//
// A leading word boundary becomes a consumed prefix group, "(^|[^word])", in front of the
// pattern, so that each search runs once per match instead of once per rejected start;
// its text is copied back unchanged. A trailing word boundary is checked after the match.
struct Pass {
    std::unique_ptr<RE2> pattern;
    std::unique_ptr<RE2> bytewise;
    std::string_view replacement;  // "$n" stands for capture group n of the original pattern
    bool boundary_before = false;  // the pattern began with a word boundary
    bool boundary_after = false;   // the pattern ended with a word boundary
};

#define OMBLY_WORD "\\p{L}\\p{M}\\p{Nd}\\p{Nl}\\p{Pc}\\x{200C}\\x{200D}"

std::unique_ptr<RE2> compile(std::string_view pattern, bool bytewise = false) {
    RE2::Options options;
    if (bytewise) options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    auto compiled = std::make_unique<RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
    // The patterns are fixed: a failure is a programming error.
    if (!compiled->ok()) std::abort();
    return compiled;
}

Pass make_pass(std::string_view pattern, std::string_view replacement, bool before, bool after) {
    std::string full(pattern);
    std::string bytewise(pattern);
    if (before) {
        full = "(^|[^" OMBLY_WORD "])(?:" + full + ")";
        // Latin-1 has no join controls.
        bytewise = "(^|[^\\p{L}\\p{M}\\p{Nd}\\p{Nl}\\p{Pc}])(?:" + bytewise + ")";
    }
    return Pass{compile(full), compile(bytewise, true), replacement, before, after};
}

const Pass& authorization_header_pattern() {
    static const Pass pass = make_pass("(authorization)[" OMBLY_WS "]*[:=][" OMBLY_WS "]*(?:bearer|basic)[" OMBLY_WS
                                   "]+[^" OMBLY_WS ",;&]+",
                           "$1=<redacted>", true, false);
    return pass;
}

const Pass& sensitive_assignment_pattern() {
    static const Pass pass = make_pass(
        "((?:access[_-]?|refresh[_-]?)?token|authorization|password|secret|api[_-]?key|cookie)"
                "(?:\\\\?[\"'])?[" OMBLY_WS "]*[:=][" OMBLY_WS "]*"
                "(?:\\\\\"(?:\\\\.|[^\"\\\\])*\\\\\"|\"(?:\\\\.|[^\"\\\\])*(?:\"|$)|'[^']*(?:'|$)|[^" OMBLY_WS ",;&]+)",
        "$1=<redacted>", true, false);
    return pass;
}

const Pass& sensitive_query_pattern() {
    static const Pass pass = make_pass("([?&](?:access_token|api_key|token|key|auth))=[^&#" OMBLY_WS "]+",
                           "$1=<redacted>", false, false);
    return pass;
}

// GitHub's classic tokens (personal access, OAuth, user-to-server, server-to-server,
// refresh) and fine-grained personal access tokens; model providers' secret keys.
const Pass& credential_shape_pattern() {
    static const Pass pass = make_pass("(?:gh[pousr]_|github_pat_)[a-z0-9_]{8,}|sk-[a-z0-9_-]{8,}", "<redacted>", true, true);
    return pass;
}

const Pass& home_directory_pattern() {
    static const Pass pass = make_pass("(?:/(?:Users|home)/[^/" OMBLY_WS "]+|[A-Z]:\\\\Users\\\\[^\\\\" OMBLY_WS "]+)",
                           "<HOME>", false, false);
    return pass;
}

void append_expanded(std::string& out, std::string_view replacement, const re2::StringPiece* groups,
                     std::size_t group_count, std::size_t shift) {
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '$' || i + 1 >= replacement.size() || replacement[i + 1] < '0' || replacement[i + 1] > '9') {
            out.push_back(c);
            continue;
        }
        std::size_t index = 0;
        while (i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9') {
            index = index * 10 + static_cast<std::size_t>(replacement[i + 1] - '0');
            ++i;
            if (index > group_count) break;
        }
        if (index == 0) continue;  // the whole match is never part of a replacement here
        index += shift;
        if (index < group_count && groups[index].data() != nullptr) out.append(groups[index].data(), groups[index].size());
    }
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text::ascii_lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// The shortest credential of the shape that the match starts with: its prefix and 8 more.
std::size_t shortest_credential(std::string_view match) {
    if (starts_with_ignoring_case(match, "github_pat_")) return 11 + 8;
    if (starts_with_ignoring_case(match, "sk-")) return 3 + 8;
    return 4 + 8;
}

// The longest end of the credential at `start`, no later than `end`, that sits on a word
// boundary. Every prefix of the match that keeps the shortest length is a match too.
std::optional<std::size_t> boundary_end(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t shortest = start + shortest_credential(text.substr(start, end - start));
    for (std::size_t at = end; at >= shortest && at > start; --at) {
        if (is_word_boundary(text, at)) return at;
    }
    return std::nullopt;
}

std::size_t last_code_point_start(std::string_view text, std::size_t end) {
    std::size_t at = end - 1;
    while (at > 0 && end - at < 4 && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) --at;
    return at;
}

std::string apply(const Pass& pass, std::string text, bool valid_utf8) {
    const RE2& pattern = valid_utf8 ? *pass.pattern : *pass.bytewise;
    const int group_count = 1 + pattern.NumberOfCapturingGroups();
    const std::size_t shift = pass.boundary_before ? 1 : 0;
    std::array<re2::StringPiece, 4> groups{};
    if (group_count > static_cast<int>(groups.size())) std::abort();  // fixed patterns: a programming error
    const re2::StringPiece whole(text.data(), text.size());
    std::string out;
    std::size_t copied = 0;
    std::size_t position = 0;
    bool changed = false;
    while (position < text.size() &&
           pattern.Match(whole, position, text.size(), RE2::UNANCHORED, groups.data(), group_count)) {
        // With a boundary prefix, the match proper starts after the prefix character.
        const re2::StringPiece& proper_start = pass.boundary_before ? groups[1] : groups[0];
        const std::size_t start = static_cast<std::size_t>(proper_start.data() - text.data()) +
                                  (pass.boundary_before ? proper_start.size() : 0);
        std::size_t end = static_cast<std::size_t>(groups[0].data() - text.data()) + groups[0].size();
        if (pass.boundary_after && !is_word_boundary(text, end)) {
            const auto shorter = boundary_end(text, start, end);
            if (!shorter) {
                position = start + 1;  // the next candidate needs a prefix character after this start
                continue;
            }
            end = *shorter;
        }
        if (!changed) out.reserve(text.size());
        changed = true;
        out.append(text, copied, start - copied);
        append_expanded(out, pass.replacement, groups.data(), static_cast<std::size_t>(group_count), shift);
        copied = end;
        // The match's last character may be the boundary in front of the next one.
        position = pass.boundary_before ? last_code_point_start(text, end) : end;
        if (position <= start) position = end;
    }
    if (!changed) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

bool is_path_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '~' || static_cast<unsigned char>(c) >= 0x80;
}

// The home folder of this platform's user when the patterns do not already cover it
// (a home outside /home and /Users, such as /root or /var/lib/service).
const std::string& posix_home() {
    static const std::string home = [] {
        const char* value = std::getenv("HOME");
        std::string text = value ? value : "";
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        if (text.size() < 2 || text.front() != '/') return std::string();
        return text;
    }();
    return home;
}

// Replaces the home folder as a whole path prefix: not inside a longer name, and either
// at the start of a path or after a URL's "//".
std::string replace_home(std::string text) {
    const std::string& home = posix_home();
    if (home.empty()) return text;
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
        const std::size_t end = at + home.size();
        if (at < copied) continue;
        if (end < text.size() && is_path_name_byte(text[end])) continue;
        if (at > 0) {
            const char before = text[at - 1];
            if (is_path_name_byte(before)) continue;
            if (before == '/' && !(at > 1 && text[at - 2] == '/')) continue;
        }
        out.append(text, copied, at - copied);
        out.append("<HOME>");
        copied = end;
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

constexpr unsigned kAssignment = 1, kToken = 2, kPath = 4, kUserInfo = 8;

constexpr auto kPassTriggers = [] {
    std::array<unsigned char, 256> table{};
    table['='] = kAssignment;
    table[':'] = kAssignment | kUserInfo;
    table['_'] = table['-'] = kToken;
    table['/'] = table['\\'] = kPath;
    return table;
}();

static_assert([] {
    for (int c = 0; c < 256; ++c) {
        const bool listed = kRedactionTriggers.find(static_cast<char>(c)) != std::string_view::npos;
        if (listed != (kPassTriggers[static_cast<std::size_t>(c)] != 0)) return false;
    }
    return true;
}());

// Whether the key, lower-cased and without "-" and "_", ends with `word`.
bool normalised_key_ends_with(std::string_view key, std::string_view word) {
    std::size_t matched = 0;
    for (std::size_t i = key.size(); i > 0 && matched < word.size(); --i) {
        char c = key[i - 1];
        if (c == '-' || c == '_') continue;
        if (text::ascii_lower(c) != word[word.size() - 1 - matched]) return false;
        ++matched;
    }
    return matched == word.size();
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool lower_ends_with(std::string_view text, std::size_t end, std::string_view word) {
    if (end < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii_lower(text[end - word.size() + i]) != word[i]) return false;
    }
    return true;
}

// Whether the credential shapes could match: each starts with "sk-", "github_" or "gh"
// and one of "pousr" before a "_", in any case. Outside ASCII, case folding reaches further
// ("ſ" is an "s", "K" a "k"): such text is always searched.
bool may_hold_credential(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) return true;
        if (c == '-' && lower_ends_with(text, i, "sk")) return true;
        if (c == '_' && i >= 3 && lower_ends_with(text, i - 1, "gh") &&
            std::string_view("pousr").find(ascii_lower(text[i - 1])) != std::string_view::npos)
            return true;
        if (c == '_' && lower_ends_with(text, i, "github")) return true;
    }
    return false;
}

// The passes a text needs; a pass not named cannot match.
unsigned needed_passes(std::string_view text) {
    unsigned seen = 0;
    for (char c : text) seen |= kPassTriggers[static_cast<unsigned char>(c)];
    if ((seen & kToken) != 0 && !may_hold_credential(text)) seen &= ~kToken;
    return seen;
}

}  // namespace

bool may_need_redaction(std::string_view text) { return needed_passes(text) != 0; }

bool is_sensitive_key(std::string_view key) {
    // The words are "password", "token", "authorization", "secret", "apikey" and "cookie": the
    // key's last letter names the ones it can end with.
    std::size_t last = key.size();
    while (last > 0 && (key[last - 1] == '-' || key[last - 1] == '_')) --last;
    if (last == 0) return false;
    switch (ascii_lower(key[last - 1])) {
        case 'd': return normalised_key_ends_with(key, "password");
        case 'n': return normalised_key_ends_with(key, "token") || normalised_key_ends_with(key, "authorization");
        case 't': return normalised_key_ends_with(key, "secret");
        case 'y': return normalised_key_ends_with(key, "apikey");
        case 'e': return normalised_key_ends_with(key, "cookie");
        default: return false;
    }
}

std::string redact_text(std::string_view text) {
    // Each pass needs a character that most log text lacks: the assignments and parameters
    // an "=" or ":", the token shapes a "_" or "-", the home folders a "/" or "\", the user
    // information of addresses a ":". A pass whose character is absent cannot match, so
    // skipping it changes nothing.
    const unsigned seen = needed_passes(text);
    const bool assignment = (seen & kAssignment) != 0;
    const bool token = (seen & kToken) != 0;
    const bool path = (seen & kPath) != 0;
    if (!assignment && !token && !path) return std::string(text);
    // The user information of URLs goes first and whole, as in the Git runner's command text:
    // a later pass could otherwise take away its "@" and leave a piece of a password behind
    // ("https://u:pw,token=x@host").
    std::string result = (seen & kUserInfo) != 0 ? hide_url_user_info(text, "<redacted>") : std::string(text);
    const bool valid = text::is_valid_utf8(result);
    if (assignment) {
        result = apply(authorization_header_pattern(), std::move(result), valid);
        result = apply(sensitive_assignment_pattern(), std::move(result), valid);
        result = apply(sensitive_query_pattern(), std::move(result), valid);
    }
    if (token) result = apply(credential_shape_pattern(), std::move(result), valid);
    if (path) result = apply(home_directory_pattern(), std::move(result), valid);
    return replace_home(std::move(result));
}

std::string redact_field_value(std::string_view key, std::string_view value) {
    if (is_sensitive_key(key)) return "<redacted>";
    return redact_text(value);
}

}  // namespace ombly::diagnostics

#include "diagnostics/redaction.h"

#include <re2/re2.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "diagnostics/unicode_word.h"
#include "json/utf8.h"

namespace ombly::diagnostics {

namespace {

// RE2's `\s` and `\b` are ASCII-only. White space here is Unicode's: the control characters
// of White_Space plus the separators (\p{Z}); word boundaries are checked by hand around a
// match, as Unicode word characters (unicode_word.h).
#define OMBLY_WS "\\t\\n\\x0B\\f\\r\\x{85}\\p{Z}"

// Text that is not valid UTF-8 is searched byte by byte (Latin-1), so that a secret next to
// a stray byte is still found and the stray bytes come back unchanged.
struct Pass {
    std::unique_ptr<RE2> pattern;
    std::unique_ptr<RE2> bytewise;
    std::string_view replacement;  // "$n" stands for capture group n
    bool boundary_before = false;  // the pattern began with a word boundary
    bool boundary_after = false;   // the pattern ended with a word boundary
};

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
    return Pass{compile(pattern), compile(pattern, true), replacement, before, after};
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
                     std::size_t group_count) {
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
        if (index < group_count && groups[index].data() != nullptr) out.append(groups[index].data(), groups[index].size());
    }
}

// The longest end of a match at `start` no later than `end` that sits on a word boundary.
std::optional<std::size_t> boundary_end(const RE2& pattern, std::string_view text, std::size_t start, std::size_t end) {
    for (std::size_t at = end; at > start; --at) {
        if (!is_word_boundary(text, at)) continue;
        if (at == end || pattern.Match(re2::StringPiece(text.data(), text.size()), start, at, RE2::ANCHOR_BOTH, nullptr, 0))
            return at;
    }
    return std::nullopt;
}

std::string apply(const Pass& pass, std::string text, bool valid_utf8) {
    const RE2& pattern = valid_utf8 ? *pass.pattern : *pass.bytewise;
    const int group_count = 1 + pattern.NumberOfCapturingGroups();
    std::array<re2::StringPiece, 4> groups{};
    const re2::StringPiece whole(text.data(), text.size());
    std::string out;
    std::size_t copied = 0;
    std::size_t position = 0;
    bool changed = false;
    while (position <= text.size() &&
           pattern.Match(whole, position, text.size(), RE2::UNANCHORED, groups.data(), group_count)) {
        const std::size_t start = static_cast<std::size_t>(groups[0].data() - text.data());
        std::size_t end = start + groups[0].size();
        if (pass.boundary_before && !is_word_boundary(text, start)) {
            position = next_code_point(text, start);
            continue;
        }
        if (pass.boundary_after && !is_word_boundary(text, end)) {
            const auto shorter = boundary_end(pattern, text, start, end);
            if (!shorter) {
                position = next_code_point(text, start);
                continue;
            }
            end = *shorter;
        }
        if (!changed) out.reserve(text.size());
        changed = true;
        out.append(text, copied, start - copied);
        append_expanded(out, pass.replacement, groups.data(), static_cast<std::size_t>(group_count));
        copied = end;
        position = end == start ? next_code_point(text, end) : end;
        if (end == start && end < text.size()) {
            out.append(text, end, position - end);
            copied = position;
        }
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

constexpr unsigned kAssignment = 1, kToken = 2, kPath = 4;

constexpr auto kPassTriggers = [] {
    std::array<unsigned char, 256> table{};
    table[':'] = table['='] = kAssignment;
    table['_'] = table['-'] = kToken;
    table['/'] = table['\\'] = kPath;
    return table;
}();

// Whether the key, lower-cased and without "-" and "_", ends with `word`.
bool normalised_key_ends_with(std::string_view key, std::string_view word) {
    std::size_t matched = 0;
    for (std::size_t i = key.size(); i > 0 && matched < word.size(); --i) {
        char c = key[i - 1];
        if (c == '-' || c == '_') continue;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[word.size() - 1 - matched]) return false;
        ++matched;
    }
    return matched == word.size();
}

}  // namespace

bool may_need_redaction(std::string_view text) {
    unsigned seen = 0;
    for (char c : text) seen |= kPassTriggers[static_cast<unsigned char>(c)];
    return seen != 0;
}

bool is_sensitive_key(std::string_view key) {
    static constexpr std::string_view kWords[] = {"password", "token", "authorization", "secret", "apikey", "cookie"};
    for (std::string_view word : kWords) {
        if (normalised_key_ends_with(key, word)) return true;
    }
    return false;
}

std::string redact_text(std::string_view text) {
    // Each pass needs a character that most log text lacks: the assignments and parameters
    // an "=" or ":", the token shapes a "_" or "-", the home folders a "/" or "\". A pass
    // whose character is absent cannot match, so skipping it changes nothing.
    unsigned seen = 0;
    for (char c : text) seen |= kPassTriggers[static_cast<unsigned char>(c)];
    const bool assignment = (seen & kAssignment) != 0;
    const bool token = (seen & kToken) != 0;
    const bool path = (seen & kPath) != 0;
    std::string result(text);
    if (!assignment && !token && !path) return result;
    const bool valid = json::is_valid_utf8(text);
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

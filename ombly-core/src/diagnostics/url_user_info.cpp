#include "diagnostics/url_user_info.h"

#include "base/text/utf8.h"
#include "base/text/white_space.h"

namespace ombly::diagnostics {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_ascii_alphanumeric(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

bool is_scheme_char(char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.'; }

// A user name of an scp-like address: URL-safe characters, percent escapes and any
// non-ASCII character (the scan has already stopped at white space).
bool is_user_name_char(char c) {
    return is_ascii_alphanumeric(c) || c == '.' || c == '_' || c == '~' || c == '+' || c == '%' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool is_host_name_char(char c) { return is_ascii_alphanumeric(c) || c == '.' || c == '-' || c == '_'; }

// Inside the brackets of an IPv6 address, with an optional zone ("%25eth0").
bool is_ip_literal_char(char c) { return is_host_name_char(c) || c == ':' || c == '%'; }

// Characters that never stand in an scp-like address; "<" also keeps the marks that
// redaction writes ("<redacted>", "<HOME>") out of one.
bool ends_scp_address(char c) { return c == '/' || c == '"' || c == '\'' || c == '<' || c == '>'; }

// The length of the character at `at` (an ill-formed sequence counts as one character) and
// whether it is white space (Unicode's White_Space).
std::size_t character_at(std::string_view text, std::size_t at, bool& white_space) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        white_space = text::is_ascii_white_space(static_cast<char>(byte));
        return 1;
    }
    std::size_t length = 1;
    white_space = text::is_white_space(text::scalar_or_replacement_at(text, at, length));
    return length;
}

bool is_hidden(std::string_view user_info) {
    return user_info == "redacted" || user_info.find("<redacted>") != npos || user_info.find("<HOME>") != npos;
}

// Where the scheme that ends at `end` (at its "://") starts: the run of scheme characters
// before it from its first letter, no further back than `floor`; `end` when there is none.
std::size_t scheme_start(std::string_view text, std::size_t floor, std::size_t end) {
    std::size_t start = end;
    while (start > floor && is_scheme_char(text[start - 1])) --start;
    while (start < end && !is_ascii_letter(text[start])) ++start;
    return start;
}

// What closes a URL that follows `opening`: the same quote, or ">" after "<"; otherwise none.
char closing_quote(char opening) {
    if (opening == '"' || opening == '\'') return opening;
    return opening == '<' ? '>' : '\0';
}

// The end of the authority that starts at `from`: the first "/", white space or `quote`.
std::size_t authority_end(std::string_view text, std::size_t from, char quote) {
    std::size_t at = from;
    while (at < text.size()) {
        if (text[at] == '/' || (quote != '\0' && text[at] == quote)) return at;
        bool white_space = false;
        const std::size_t length = character_at(text, at, white_space);
        if (white_space) return at;
        at += length;
    }
    return at;
}

// Each search for "://" starts after the previous one, and an authority holds no "/", so
// every character is looked at a bounded number of times.
std::string hide_in_urls(std::string_view text, std::string_view placeholder) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t separator = text.find("://"); separator != npos; separator = text.find("://", separator + 3)) {
        const std::size_t scheme = scheme_start(text, copied, separator);
        if (scheme == separator) continue;
        const std::size_t from = separator + 3;
        const char quote = closing_quote(scheme > 0 ? text[scheme - 1] : '\0');
        const std::string_view authority = text.substr(from, authority_end(text, from, quote) - from);
        const std::size_t at = authority.rfind('@');
        if (at == npos || at == 0 || is_hidden(authority.substr(0, at))) continue;
        out.append(text.substr(copied, from - copied));
        out.append(placeholder);
        copied = from + at;
    }
    if (copied == 0) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

// Whether a host name or a bracketed IP address starts at `from` and is followed by ":".
bool scp_host_at(std::string_view text, std::size_t from) {
    std::size_t at = from;
    if (at < text.size() && text[at] == '[') {
        ++at;
        while (at < text.size() && is_ip_literal_char(text[at])) ++at;
        if (at == from + 1 || at >= text.size() || text[at] != ']') return false;
        ++at;
    } else {
        while (at < text.size() && is_host_name_char(text[at])) ++at;
        if (at == from) return false;
    }
    return at < text.size() && text[at] == ':';
}

// One pass over the text, keeping the start and the first ":" of the current run of
// characters that may belong to an address; the user name is looked for backwards only
// when a host follows, and never before that run.
std::string hide_in_scp_addresses(std::string text, std::string_view placeholder) {
    std::string out;
    std::size_t copied = 0;
    std::size_t run = 0;
    std::size_t colon = npos;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ':') {
            if (colon == npos) colon = at;
            ++at;
        } else if (c == '@') {
            const std::size_t sign = at++;
            // Without a password the user name stays; an "@" that no host follows may be part
            // of the password.
            if (colon != npos && !scp_host_at(text, at)) continue;
            std::size_t user = colon;
            while (colon != npos && user > run && is_user_name_char(text[user - 1])) --user;
            if (colon != npos && user < colon && colon + 1 < sign) {
                out.append(text, copied, user - copied);
                out.append(placeholder);
                copied = sign;
            }
            run = at;
            colon = npos;
        } else if (ends_scp_address(c)) {
            run = ++at;
            colon = npos;
        } else {
            bool white_space = false;
            at += character_at(text, at, white_space);
            if (white_space) {
                run = at;
                colon = npos;
            }
        }
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

}  // namespace

std::string hide_url_user_info(std::string_view text, std::string_view placeholder) {
    if (text.find('@') == npos) return std::string(text);
    return hide_in_scp_addresses(hide_in_urls(text, placeholder), placeholder);
}

}  // namespace ombly::diagnostics

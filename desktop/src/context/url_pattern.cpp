#include "context/url_pattern.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/text/ascii_case.h"

namespace ombly::desktop {

namespace {

std::string default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return "80";
    if (scheme == "https" || scheme == "wss") return "443";
    return "";
}

// "*" matches any run of characters.
bool wildcard(std::string_view pattern, std::string_view subject) {
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < subject.size()) {
        if (pi < pattern.size() && pattern[pi] == '*') {
            star = ++pi;
            mark = si;
        } else if (pi < pattern.size() && pattern[pi] == subject[si]) {
            ++pi;
            ++si;
        } else if (star != std::string_view::npos) {
            pi = star;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < pattern.size() && pattern[pi] == '*') ++pi;
    return pi == pattern.size();
}

bool valid_scheme(std::string_view s) {
    return !s.empty() && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace

Result<ParsedUrl, std::string> parse_url(std::string_view text) {
    ParsedUrl out;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !valid_scheme(text.substr(0, colon)))
        return fail("relative URL without a base: `" + std::string(text) + "`");
    out.scheme = text::to_ascii_lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        out.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto query = rest.find('?'); query != std::string_view::npos) {
        out.query = std::string(rest.substr(query + 1));
        rest = rest.substr(0, query);
    }
    if (rest.substr(0, 2) != "//") {
        out.path = std::string(rest);
        return out;
    }
    rest = rest.substr(2);
    const auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    out.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    if (auto port_colon = authority.rfind(':');
        port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
        host = authority.substr(0, port_colon);
        out.port = std::string(authority.substr(port_colon + 1));
        if (!std::all_of(out.port.begin(), out.port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return fail("invalid port in `" + std::string(text) + "`");
    }
    if (host.empty() && (out.scheme == "http" || out.scheme == "https"))
        return fail("empty host in `" + std::string(text) + "`");
    out.host = text::to_ascii_lower(host);
    if (out.port == default_port(out.scheme)) out.port.clear();
    return out;
}

Result<UrlPattern, std::string> UrlPattern::compile(std::string_view text) {
    UrlPattern out;
    out.text_ = std::string(text);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return fail("invalid URL pattern `" + std::string(text) + "`");
    out.protocol_ = text::to_ascii_lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        out.hash_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto query = rest.find('?'); query != std::string_view::npos) {
        out.search_ = std::string(rest.substr(query + 1));
        rest = rest.substr(0, query);
    }
    if (rest.substr(0, 2) != "//") {
        out.hostname_ = "*";
        out.port_ = "*";
        out.pathname_ = std::string(rest);
        return out;
    }
    rest = rest.substr(2);
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    out.pathname_ = slash == std::string_view::npos ? "*" : std::string(rest.substr(slash));
    if (authority.empty()) return fail("invalid URL pattern `" + std::string(text) + "`: no host");
    if (auto port_colon = authority.rfind(':'); port_colon != std::string_view::npos) {
        out.hostname_ = text::to_ascii_lower(authority.substr(0, port_colon));
        out.port_ = std::string(authority.substr(port_colon + 1));
    } else {
        out.hostname_ = text::to_ascii_lower(authority);
        out.port_ = "";
    }
    if (out.port_ == default_port(out.protocol_)) out.port_.clear();
    return out;
}

bool UrlPattern::matches(std::string_view url) const {
    auto parsed = parse_url(url);
    if (!parsed) return false;
    return wildcard(protocol_, parsed->scheme) && wildcard(hostname_, parsed->host) && wildcard(port_, parsed->port) &&
           wildcard(pathname_, parsed->path) && wildcard(search_, parsed->query) && wildcard(hash_, parsed->fragment);
}

}  // namespace ombly::desktop

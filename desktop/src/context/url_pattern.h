// URL patterns in the constructor-string syntax of the URL Pattern Standard, for the shapes
// the access tables use: "https://host/**", "http://*:*/**", "mailto:*", "ombly-plugin://*/*".
// In every component "*" matches any run of characters; a component that the text leaves out
// matches anything, except the port after a host, which then must be the scheme's default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::desktop {

// A parsed absolute URL, normalised: lower-case scheme and host, default ports removed.
struct ParsedUrl {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string query;
    std::string fragment;
};

Result<ParsedUrl, std::string> parse_url(std::string_view text);

class UrlPattern {
public:
    static Result<UrlPattern, std::string> compile(std::string_view text);
    bool matches(std::string_view url) const;
    const std::string& text() const { return text_; }

private:
    UrlPattern() = default;
    std::string text_;
    std::string protocol_, hostname_, port_, pathname_, search_ = "*", hash_ = "*";
};

}  // namespace ombly::desktop

// Glob patterns over labels and paths: "*" matches within one path level, "**" at any depth,
// "?" one character; everything else matches itself.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::desktop {

class GlobPattern {
public:
    static Result<GlobPattern, std::string> compile(std::string_view text);
    bool matches(std::string_view subject) const;
    const std::string& text() const { return text_; }

private:
    explicit GlobPattern(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace ombly::desktop

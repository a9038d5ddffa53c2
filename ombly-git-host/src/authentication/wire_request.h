// The one request line of the askpass protocol: {"token":..., "prompt":...} and a line feed.
#pragma once

#include <string>
#include <string_view>

#include "authentication/secret_text.h"
#include "base/result.h"

namespace ombly::authentication {

struct WireRequest {
    SecretText token;
    std::string prompt;

    // Compact JSON, members in the order token, prompt; no line feed.
    std::string serialize() const;
    // An object with string members "token" and "prompt" (each exactly once; other members
    // are ignored), or an array of exactly two strings; surrounding white space is allowed.
    static Result<WireRequest, std::string> deserialize(std::string_view text);
};

}  // namespace ombly::authentication

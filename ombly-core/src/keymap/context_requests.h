// The payloads of the keymap context commands: an expression to compile, and a compiled
// expression to evaluate against the interface's current context.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "keymap/context_plan.h"

namespace ombly::keymap {

// keymap.parseContext
struct ParseContextRequest {
    std::string expression;
    friend bool operator==(const ParseContextRequest&, const ParseContextRequest&) = default;
};

// keymap.evaluateContext
struct EvaluateContextRequest {
    ParsedContext parsed;
    // Context key to its current truth; every value must be a boolean.
    std::map<std::string, bool> context;
    friend bool operator==(const EvaluateContextRequest&, const EvaluateContextRequest&) = default;
};

}  // namespace ombly::keymap

namespace ombly::codec {

template <>
struct Record<keymap::ParseContextRequest> {
    using T = keymap::ParseContextRequest;
    static constexpr std::string_view name = "ParseContextRequest";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("expression", &T::expression)};
};

template <>
struct Record<keymap::EvaluateContextRequest> {
    using T = keymap::EvaluateContextRequest;
    static constexpr std::string_view name = "EvaluateContextRequest";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{required("parsed", &T::parsed), required("context", &T::context)};
};

}  // namespace ombly::codec

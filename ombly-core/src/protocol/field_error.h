// The coded rejection of the validators (plugin manifests, build declarations, toolchain
// providers, project generators, debug adapters): a fixed dotted code, a sentence naming the
// broken rule and the key path of the offending value.
#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace ombly {

struct FieldError {
    // A constant chosen by the validator ("plugin.manifest.invalid"), never built at run time.
    std::string code;
    std::string message;
    std::optional<std::string> field;

    // The rejection of the value at `field`; the path is kept even when it is empty.
    static FieldError make(std::string code, std::string field, std::string message) {
        return FieldError{std::move(code), std::move(message), std::move(field)};
    }

    friend bool operator==(const FieldError&, const FieldError&) = default;
};

// `code`, `message`, then `field` only when present.
json::Value encode_field_error(const FieldError& error);

}  // namespace ombly

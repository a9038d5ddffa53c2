// The response envelope of the core and its compact text form.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "json/writer.h"
#include "protocol/core_error.h"

namespace ombly {

struct CoreResponse {
    std::optional<std::string> id;
    bool ok = false;
    std::optional<json::Value> data;
    std::optional<CoreError> error;

    static CoreResponse success(std::optional<std::string> id, json::Value data) {
        return CoreResponse{std::move(id), true, std::move(data), std::nullopt};
    }
    static CoreResponse failure(std::optional<std::string> id, CoreError error) {
        return CoreResponse{std::move(id), false, std::nullopt, std::move(error)};
    }
};

// `code`, `message`, then `details` only when present.
json::Value encode_core_error(const CoreError& error);

// Keys `id` (null when absent), `ok`, then `data` or `error`; fails only when a text in the
// response is not valid UTF-8.
Result<std::string, json::WriteError> write_core_response(const CoreResponse& response);

}  // namespace ombly

// JSON forms shared by the diagnostics commands: the store's error, and the wrapping of a
// fallible handler's answer as {"result": value} or {"error": {"code", "reason"}}.
#pragma once

#include "diagnostics/record_error.h"
#include "json/value.h"

namespace ombly::diagnostics {

json::Value encode_record_error(const RecordError& error);

template <typename T, typename Encode>
json::Value wrap_result(const RecordResult<T>& result, Encode&& encode) {
    json::Object data;
    if (result) {
        data.append_new("result", encode(*result));
    } else {
        data.append_new("error", encode_record_error(result.error()));
    }
    return json::Value(std::move(data));
}

// `encode` lifted to encode a whole fallible answer the way `wrap_result` does.
template <typename Encode>
auto wrapped(Encode encode) {
    return [encode = std::move(encode)](const auto& result) { return wrap_result(result, encode); };
}

}  // namespace ombly::diagnostics

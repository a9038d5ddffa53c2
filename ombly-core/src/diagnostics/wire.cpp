#include "diagnostics/wire.h"

namespace ombly::diagnostics {

json::Value encode_record_error(const RecordError& error) {
    json::Object object;
    object.append_new("code", json::Value(static_cast<std::int64_t>(error.code)));
    object.append_new("reason", json::Value(error.message));
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics

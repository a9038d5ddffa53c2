#include "protocol/core_response.h"

namespace ombly {

json::Value encode_core_error(const CoreError& error) {
    json::Object members;
    members.append_new("code", json::Value(token_of(error.code)));
    members.append_new("message", json::Value(error.message));
    if (error.details) members.append_new("details", json::Value(*error.details));
    return json::Value(std::move(members));
}

Result<std::string, json::WriteError> write_core_response(const CoreResponse& response) {
    std::string out;
    bool written = true;
    out.append("{\"id\":");
    if (response.id) {
        written = json::append_string(out, *response.id);
    } else {
        out.append("null");
    }
    out.append(response.ok ? ",\"ok\":true" : ",\"ok\":false");
    if (written && response.data) {
        out.append(",\"data\":");
        written = json::append(out, *response.data);
    }
    if (written && response.error) {
        out.append(",\"error\":");
        written = json::append(out, encode_core_error(*response.error));
    }
    if (!written) return fail(json::WriteError{std::string(json::kInvalidUtf8Text)});
    out.push_back('}');
    return out;
}

}  // namespace ombly

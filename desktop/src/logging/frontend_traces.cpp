#include "logging/frontend_traces.h"

namespace ombly::logging {

Result<FrontendTraceEntry, std::string> decode_trace_entry(const json::Value& value) {
    static constexpr std::string_view kKeys[] = {"level", "scope", "message"};
    FrontendTraceEntry entry;
    std::string* texts[] = {&entry.level, &entry.scope, &entry.message};
    if (const json::Object* object = value.if_object()) {
        for (std::size_t i = 0; i < 3; ++i) {
            const json::Value* member = object->find(kKeys[i]);
            if (!member) return fail("missing field `" + std::string(kKeys[i]) + "`");
            if (!member->is_string()) return fail("invalid type for `" + std::string(kKeys[i]) + "`, expected a string");
            *texts[i] = member->as_string();
        }
        if (const json::Value* payload = object->find("payload")) entry.payload = *payload;
        return entry;
    }
    if (value.is_array()) {
        const json::Array& items = value.as_array();
        if (items.size() != 4)
            return fail("invalid length " + std::to_string(items.size()) +
                        ", expected struct FrontendTraceEntry with 4 elements");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!items[i].is_string()) return fail(std::string("invalid type, expected a string"));
            *texts[i] = items[i].as_string();
        }
        entry.payload = items[3];
        return entry;
    }
    return fail(std::string("invalid type, expected struct FrontendTraceEntry"));
}

}  // namespace ombly::logging

#include "logging/pretty_json.h"

#include "json/writer.h"

namespace ombly::logging {

namespace {

void append_pretty(std::string& out, const json::Value& value, std::size_t depth) {
    const std::string inner(2 * (depth + 1), ' ');
    const std::string outer(2 * depth, ' ');
    if (const json::Object* object = value.if_object()) {
        if (object->empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const json::Member& member : *object) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            json::append_string(out, member.key);
            out += ": ";
            append_pretty(out, member.value, depth + 1);
        }
        out += "\n" + outer + "}";
        return;
    }
    if (value.is_array()) {
        const json::Array& items = value.as_array();
        if (items.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            append_pretty(out, items[i], depth + 1);
        }
        out += "\n" + outer + "]";
        return;
    }
    json::append(out, value);
}

}  // namespace

std::string pretty_json(const json::Value& value) {
    std::string out;
    append_pretty(out, value, 0);
    return out;
}

}  // namespace ombly::logging

#include "codec/decode_error.h"

#include <cmath>
#include <cstdio>

#include "json/writer.h"

namespace ombly::codec {

namespace {

// Strings inside failure texts are quoted the way a debugging printout shows them: quotes
// and backslashes escaped, control characters spelled out, everything else as it is.
void append_quoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            case '\0': out.append("\\0"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escape[12];
                    std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out.append(escape);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

}  // namespace

std::string describe_found(const json::Value& found) {
    std::string out;
    switch (found.kind()) {
        case json::Kind::Null: return "unit value";
        case json::Kind::Bool: return found.as_bool() ? "boolean `true`" : "boolean `false`";
        case json::Kind::Uint:
            out = "integer `";
            json::append_uint(out, found.as_uint());
            out.push_back('`');
            return out;
        case json::Kind::Int:
            out = "integer `";
            json::append_int(out, found.as_int());
            out.push_back('`');
            return out;
        case json::Kind::Double: {
            out = "floating point `";
            const double number = found.as_double();
            if (std::isfinite(number)) {
                json::append_double(out, number);
            } else {
                out.append(std::isnan(number) ? "NaN" : (number > 0 ? "inf" : "-inf"));
            }
            out.push_back('`');
            return out;
        }
        case json::Kind::String:
            out = "string ";
            append_quoted(out, found.as_string());
            return out;
        case json::Kind::Array: return "sequence";
        case json::Kind::Object: return "map";
    }
    return "value";
}

std::string accepted_names(std::span<const std::string_view> names) {
    std::string out;
    auto quoted = [&out](std::string_view name) {
        out.push_back('`');
        out.append(name);
        out.push_back('`');
    };
    if (names.size() == 1) {
        quoted(names[0]);
    } else if (names.size() == 2) {
        quoted(names[0]);
        out.append(" or ");
        quoted(names[1]);
    } else if (names.size() > 2) {
        out.append("one of ");
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) out.append(", ");
            quoted(names[i]);
        }
    }
    return out;
}

DecodeError invalid_type(const json::Value& found, std::string_view expected) {
    return {"invalid type: " + describe_found(found) + ", expected " + std::string(expected)};
}

DecodeError invalid_value(const json::Value& found, std::string_view expected) {
    return {"invalid value: " + describe_found(found) + ", expected " + std::string(expected)};
}

DecodeError invalid_length(std::size_t found, std::string_view expected) {
    return {"invalid length " + std::to_string(found) + ", expected " + std::string(expected)};
}

DecodeError missing_field(std::string_view key) { return {"missing field `" + std::string(key) + "`"}; }

DecodeError duplicate_field(std::string_view key) { return {"duplicate field `" + std::string(key) + "`"}; }

DecodeError unknown_field(std::string_view key, std::span<const std::string_view> accepted) {
    std::string text = "unknown field `" + std::string(key) + "`";
    text += accepted.empty() ? ", there are no fields" : ", expected " + accepted_names(accepted);
    return {std::move(text)};
}

DecodeError unknown_variant(std::string_view token, std::span<const std::string_view> accepted) {
    std::string text = "unknown variant `" + std::string(token) + "`";
    text += accepted.empty() ? ", there are no variants" : ", expected " + accepted_names(accepted);
    return {std::move(text)};
}

DecodeError no_matching_variant(std::string_view union_name) {
    return {"data did not match any variant of untagged enum " + std::string(union_name)};
}

}  // namespace ombly::codec

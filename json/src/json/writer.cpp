#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text/utf8.h"
#include "json/string_bytes.h"

namespace ombly::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

bool append_string(std::string& out, std::string_view text) {
    out.push_back('"');
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char* run = at;
        while (at < end) {
            const auto c = static_cast<unsigned char>(*at);
            if (!kStringSpecial[c]) {
                ++at;
                continue;
            }
            if (c < 0x80) break;
            const std::size_t length = text::utf8_sequence_length(at, end);
            if (length == 0) return false;
            at += length;
        }
        out.append(run, at);
        if (at == end) break;
        const auto c = static_cast<unsigned char>(*at);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\t': out.append("\\t"); break;
            case '\n': out.append("\\n"); break;
            case '\f': out.append("\\f"); break;
            case '\r': out.append("\\r"); break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
        ++at;
    }
    out.push_back('"');
    return true;
}

void append_uint(std::string& out, std::uint64_t number) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void append_int(std::string& out, std::int64_t number) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void append_double(std::string& out, double number) {
    if (!std::isfinite(number)) {
        // JSON has no spelling for these; null is what readers accept.
        out.append("null");
        return;
    }
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t exponent = text.find('e');
    if (exponent == std::string_view::npos) {
        out.append(text);
        // A fraction stays recognisable as one when read back.
        if (text.find('.') == std::string_view::npos) out.append(".0");
        return;
    }
    // "1e+21" becomes "1e21"; "1e-07" becomes "1e-7".
    out.append(text.substr(0, exponent + 1));
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && power.front() == '+') power.remove_prefix(1);
    if (!power.empty() && power.front() == '-') {
        out.push_back('-');
        power.remove_prefix(1);
    }
    while (power.size() > 1 && power.front() == '0') power.remove_prefix(1);
    out.append(power);
}

bool append(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Kind::Null: out.append("null"); return true;
        case Kind::Bool: out.append(value.as_bool() ? "true" : "false"); return true;
        case Kind::Uint: append_uint(out, value.as_uint()); return true;
        case Kind::Int: append_int(out, value.as_int()); return true;
        case Kind::Double: append_double(out, value.as_double()); return true;
        case Kind::String: return append_string(out, value.as_string());
        case Kind::Array: {
            out.push_back('[');
            bool first = true;
            for (const Value& item : value.as_array()) {
                if (!first) out.push_back(',');
                first = false;
                if (!append(out, item)) return false;
            }
            out.push_back(']');
            return true;
        }
        case Kind::Object: {
            out.push_back('{');
            bool first = true;
            for (const Member& member : value.as_object()) {
                if (!first) out.push_back(',');
                first = false;
                if (!append_string(out, member.key)) return false;
                out.push_back(':');
                if (!append(out, member.value)) return false;
            }
            out.push_back('}');
            return true;
        }
    }
    return false;
}

namespace {
// An upper bound of the written size, short of escapes: one walk over the tree is cheaper than
// growing a large output buffer step by step.
std::size_t size_bound(const Value& value) {
    switch (value.kind()) {
        case Kind::Null: return 4;
        case Kind::Bool: return 5;
        case Kind::Uint:
        case Kind::Int:
        case Kind::Double: return 24;
        case Kind::String: return value.as_string().size() + 2;
        case Kind::Array: {
            std::size_t size = 2;
            for (const Value& item : value.as_array()) size += size_bound(item) + 1;
            return size;
        }
        case Kind::Object: {
            std::size_t size = 2;
            for (const Member& member : value.as_object()) size += member.key.size() + 4 + size_bound(member.value);
            return size;
        }
    }
    return 0;
}
}  // namespace

Result<std::string, WriteError> write(const Value& value) {
    std::string out;
    out.reserve(size_bound(value));
    if (!append(out, value)) return fail(WriteError{std::string(kInvalidUtf8Text)});
    return out;
}

}  // namespace ombly::json

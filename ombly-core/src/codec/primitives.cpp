#include "codec/primitives.h"

namespace ombly::codec {

DecodeStatus decode_bool(const json::Value& in, bool& out) {
    if (!in.is_bool()) return fail(invalid_type(in, "a boolean"));
    out = in.as_bool();
    return Ok{};
}

DecodeStatus decode_string(const json::Value& in, std::string& out) {
    const std::string* text = in.if_string();
    if (!text) return fail(invalid_type(in, "a string"));
    out = *text;
    return Ok{};
}

DecodeStatus decode_double(const json::Value& in, double& out) {
    switch (in.kind()) {
        case json::Kind::Uint: out = static_cast<double>(in.as_uint()); return Ok{};
        case json::Kind::Int: out = static_cast<double>(in.as_int()); return Ok{};
        case json::Kind::Double: out = in.as_double(); return Ok{};
        default: return fail(invalid_type(in, "f64"));
    }
}

DecodeStatus decode_unsigned(const json::Value& in, std::uint64_t max, std::string_view type_name,
                             std::uint64_t& out) {
    switch (in.kind()) {
        case json::Kind::Uint:
            if (in.as_uint() > max) return fail(invalid_value(in, type_name));
            out = in.as_uint();
            return Ok{};
        case json::Kind::Int: return fail(invalid_value(in, type_name));
        default: return fail(invalid_type(in, type_name));
    }
}

DecodeStatus decode_signed(const json::Value& in, std::int64_t min, std::int64_t max, std::string_view type_name,
                           std::int64_t& out) {
    switch (in.kind()) {
        case json::Kind::Uint:
            if (in.as_uint() > static_cast<std::uint64_t>(max)) return fail(invalid_value(in, type_name));
            out = static_cast<std::int64_t>(in.as_uint());
            return Ok{};
        case json::Kind::Int:
            if (in.as_int() < min) return fail(invalid_value(in, type_name));
            out = in.as_int();
            return Ok{};
        default: return fail(invalid_type(in, type_name));
    }
}

namespace {

thread_local unsigned tagged_content_depth = 0;

bool is_unit_member(const json::Value& value) {
    if (value.is_null()) return true;
    const json::Object* members = value.if_object();
    return members && members->empty() && tagged_content_depth > 0;
}

DecodeStatus find_token(std::string_view token, std::span<const std::string_view> tokens, std::size_t& index) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == token) {
            index = i;
            return Ok{};
        }
    }
    return fail(unknown_variant(token, tokens));
}

}  // namespace

DecodeStatus decode_token(const json::Value& in, std::span<const std::string_view> tokens, std::size_t& index) {
    if (const std::string* token = in.if_string()) return find_token(*token, tokens, index);
    if (const json::Object* object = in.if_object()) {
        if (object->size() != 1) return fail(invalid_value(in, "map with a single key"));
        const json::Member& only = object->at_index(0);
        if (auto found = find_token(only.key, tokens, index); !found) return found;
        if (!is_unit_member(only.value)) return fail(invalid_type(only.value, "unit"));
        return Ok{};
    }
    return fail(invalid_type(in, "string or map"));
}

TaggedContentScope::TaggedContentScope() { ++tagged_content_depth; }

TaggedContentScope::~TaggedContentScope() { --tagged_content_depth; }

}  // namespace ombly::codec

// Decoders of the scalar JSON shapes. Kept out of line so that the record templates stay thin.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "codec/decode_error.h"
#include "json/value.h"

namespace ombly::codec {

using DecodeStatus = Status<DecodeError>;

DecodeStatus decode_bool(const json::Value& in, bool& out);
DecodeStatus decode_string(const json::Value& in, std::string& out);
DecodeStatus decode_double(const json::Value& in, double& out);
// Unsigned integers up to `max`, named `type_name` ("u64", "u32", ...) in failures.
DecodeStatus decode_unsigned(const json::Value& in, std::uint64_t max, std::string_view type_name, std::uint64_t& out);
// Signed integers within [min, max], named `type_name` ("i64", "i32", ...) in failures.
DecodeStatus decode_signed(const json::Value& in, std::int64_t min, std::int64_t max, std::string_view type_name,
                           std::int64_t& out);
// An enumeration token: a string, or an object whose one key is the token and whose value is
// null (or, inside an internally tagged union, an empty object). `index` receives the
// token's position in `tokens`.
DecodeStatus decode_token(const json::Value& in, std::span<const std::string_view> tokens, std::size_t& index);

// Marks the calling thread as decoding the content of an internally tagged union for as long
// as it lives; such content also reads {"token": {}} as a token.
class TaggedContentScope {
public:
    TaggedContentScope();
    ~TaggedContentScope();
    TaggedContentScope(const TaggedContentScope&) = delete;
    TaggedContentScope& operator=(const TaggedContentScope&) = delete;
};

}  // namespace ombly::codec

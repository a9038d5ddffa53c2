#include "protocol/field_error.h"

#include <tuple>

#include "codec/codec.h"

template <>
struct ombly::codec::Record<ombly::FieldError> {
    using T = ombly::FieldError;
    static constexpr std::string_view name = "FieldError";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("message", &T::message),
        optional("field", &T::field),
    };
};

namespace ombly {

json::Value encode_field_error(const FieldError& error) { return codec::encode(error); }

}  // namespace ombly

// Wire form of a validation rejection nested inside other values: `code`, `message`, then
// `field` only when present.
#pragma once

#include <tuple>

#include "codec/codec.h"
#include "protocol/field_error.h"

template <>
struct ombly::codec::Record<ombly::FieldError> {
    using T = ombly::FieldError;
    static constexpr std::string_view name = "FieldError";
    static constexpr auto fields = std::tuple{
        required("code", &T::code),
        required("message", &T::message),
        optional("field", &T::field),
    };
};

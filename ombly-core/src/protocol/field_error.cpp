#include "protocol/field_error.h"

#include "protocol/field_error_codec.h"

namespace ombly {

json::Value encode_field_error(const FieldError& error) { return codec::encode(error); }

}  // namespace ombly

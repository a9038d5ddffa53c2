#include "wire/conditional_value.h"

namespace ombly {

json::Value encode_conditional_values(const std::vector<ConditionalValue>& values) { return codec::encode(values); }

}  // namespace ombly

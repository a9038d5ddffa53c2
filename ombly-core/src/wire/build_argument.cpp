#include "wire/build_argument.h"

namespace ombly {

json::Value encode_build_arguments(const std::vector<BuildArgument>& arguments) { return codec::encode(arguments); }

}  // namespace ombly

#include "debug/stepping_filters.h"

namespace ombly::debug {

json::Value encode_debug_stepping_filters(DebugSteppingFilters filters) { return codec::encode(filters); }

}  // namespace ombly::debug

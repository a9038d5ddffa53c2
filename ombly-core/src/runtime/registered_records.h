// The decodable records of the core envelope and action search family (codec/registered_records.h).
#pragma once

#include <span>

#include "codec/registered_records.h"

namespace ombly::runtime {

codec::RecordFamily registered_records();

// Records whose tables only one .cpp file sees, each defined by that file.
std::span<const codec::RegisteredRecord> core_request_records();  // runtime/core_request.cpp
std::span<const codec::RegisteredRecord> action_search_records();  // runtime/action_search.cpp

}  // namespace ombly::runtime

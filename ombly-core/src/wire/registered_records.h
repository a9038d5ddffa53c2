// The decodable records of the shared family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::wire {

codec::RecordFamily registered_records();

}  // namespace ombly::wire

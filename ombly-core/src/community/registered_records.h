// The decodable records of the community forum family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::community {

codec::RecordFamily registered_records();

}  // namespace ombly::community

// The decodable records of the remote workspace family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::remote {

codec::RecordFamily registered_records();

}  // namespace ombly::remote

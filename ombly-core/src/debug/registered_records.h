// The decodable records of the debugging family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::debug {

codec::RecordFamily registered_records();

}  // namespace ombly::debug
